/*
 * Makes stage objects from templates through the asset manager's loader, with one shared helper
 * that turns a thrown failure into a logged error and a null result. The public methods differ
 * only in the asset kind they pass to it.
 */
#include "game/data/StageAssets.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/data/AssetManager.h"

namespace game {

namespace {
engine::GameObject* InstantiateKind(EAssetType kind, const std::string& name, engine::Transform* parent) {
    try {
        // The loader can answer null without throwing; that null goes to the caller with no error
        // line, so callers must check the result in either case.
        engine::GameObject* go = AssetManager::inst().loader->Instantiate(kind, name);
        if (go && parent) go->transform()->SetParent(parent, false);
        return go;
    } catch (const std::exception& e) {
        // A missing template must not take play down with it: the caller goes on without it.
        engine::Log::ErrorF("StageAssets", "{}", e.what());
        return nullptr;
    }
}
}  // namespace

engine::GameObject* StageAssets::InstantiateMachineryBase(const std::string& name,
                                                          engine::Transform* parent) {
    return InstantiateKind(EAssetType::MachineryBaseTemplate, name, parent);
}

engine::GameObject* StageAssets::InstantiateStageTemplate(const std::string& name,
                                                          engine::Transform* parent) {
    return InstantiateKind(EAssetType::StageTemplate, name, parent);
}

}  // namespace game
