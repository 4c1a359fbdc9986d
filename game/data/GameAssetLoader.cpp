/*
 * Turns an asset kind and short name into a path, fetches the asset and, on request, places a copy
 * of it in the scene. Both load methods look in _objectDic first and then ask the engine's
 * AssetStore. The direct Instantiate calls return the copy and report failure by throwing. The
 * InstantiateAsync overloads only fill in a Placement; StartInstantiate does their work and
 * delivers either the copy or an error text through the WaitValue it returns.
 */
#include "game/data/GameAssetLoader.h"

#include <fmt/core.h>

#include <stdexcept>

#include "engine/assets/AssetStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/data/AssetPathConfig.h"

namespace game {

namespace {
// The text the engine gives for copying a template that is not there.
constexpr const char* kNullOriginal = "the object to instantiate is null";
}  // namespace

// Empties only the path map; unlike Clear, it does not ask the store to unload anything.
void GameAssetLoader::Init() {
    _objectDic.clear();
}

void GameAssetLoader::Clear() {
    _objectDic.clear();
    engine::AssetStore::Get().UnloadUnused();
}

// Any failure is thrown again as a runtime_error that starts with the full path, so the message
// shows which folder was searched.
engine::Object* GameAssetLoader::LoadObject(EAssetType kind, const std::string& name, std::type_index type) {
    std::string path = AssetExtensions::GetPath(kind) + name;
    try {
        // The key is the full path, and an entry counts only while its object still exists; if
        // Get() gives null, the store is asked again. The requested type matters only to the
        // store.
        if (auto it = _objectDic.find(path); it != _objectDic.end())
            if (engine::Object* o = it->second.Get()) return o;
        return engine::AssetStore::Get().Load(type, path);
    } catch (const std::exception& e) {
        throw std::runtime_error(fmt::format("Load asset {0}: {1}", path, e.what()));
    }
}

// The callback can run before this method returns, when the map already has the object, so callers
// must have everything it needs ready beforehand. Failures while starting the load are thrown, not
// passed to the callback.
void GameAssetLoader::LoadObjectAsync(EAssetType kind, const std::string& name, std::type_index type,
                                      std::function<void(engine::Object*)> callBack) {
    std::string path = AssetExtensions::GetPath(kind) + name;
    try {
        if (auto it = _objectDic.find(path); it != _objectDic.end())
            if (engine::Object* o = it->second.Get()) {
                if (callBack) callBack(o);
                return;
            }
        // Moving the callback is fine here because the branch that calls it directly has already
        // returned.
        engine::AssetStore::Get().LoadAsync(type, path, std::move(callBack));
    } catch (const std::exception& e) {
        throw std::runtime_error(fmt::format("Load asset {0}: {1}", path, e.what()));
    }
}

engine::GameObject* GameAssetLoader::Instantiate(EAssetType kind, const std::string& name) {
    try {
        auto* prototype = Load<engine::GameObject>(kind, name);
        // A null template is turned into an exception so that it leaves through the catch below,
        // like "Instance Exception : _UIRoot: the object to instantiate is null".
        if (!prototype) throw std::runtime_error(kNullOriginal);
        engine::GameObject* instance = engine::Instantiate(prototype);
        // The copy takes the short name as the caller gave it, whatever name the engine assigned
        // to it.
        instance->SetName(name);
        return instance;
    } catch (const std::exception& e) {
        throw std::runtime_error(fmt::format("Instance Exception : {0}: {1}", name, e.what()));
    }
}

// Same steps as the overload above, but the pose and parent are handed to the engine as the copy
// is made.
engine::GameObject* GameAssetLoader::Instantiate(EAssetType kind, const std::string& name,
                                                 const glm::vec3& position, const glm::quat& rotation,
                                                 engine::Transform* parent) {
    try {
        auto* prototype = Load<engine::GameObject>(kind, name);
        if (!prototype) throw std::runtime_error(kNullOriginal);
        engine::GameObject* instance = engine::Instantiate(prototype, position, rotation, parent);
        instance->SetName(name);
        return instance;
    } catch (const std::exception& e) {
        throw std::runtime_error(fmt::format("Instance Exception : {0}: {1}", name, e.what()));
    }
}

// Shared end of all InstantiateAsync overloads. The returned wait may already hold its value or
// error, because the load can finish during the call.
std::shared_ptr<WaitValue<engine::GameObject*>> GameAssetLoader::StartInstantiate(EAssetType kind,
                                                                                  const std::string& name,
                                                                                  Placement placement) {
    auto wait = std::make_shared<WaitValue<engine::GameObject*>>();
    std::string kindName = AssetExtensions::GetName(kind);
    // Everything is captured by value, since the callback may run after this method has returned;
    // the shared pointer keeps the wait alive until then.
    auto done = [wait, name, kindName, placement](engine::Object* asset) {
        // A null asset and an asset that is not a GameObject both give null here and end in the
        // same error.
        auto* prototype = dynamic_cast<engine::GameObject*>(asset);
        if (!prototype) {
            wait->SetError("Instantiate " + kindName + ": " + name + " is null");
            return;
        }
        // The parent is looked up only now, when the template has arrived, because it may have
        // been destroyed in the meantime.
        engine::Transform* parent = placement.parent.Get();
        if (placement.hasParent && !parent) {
            // The parent went away while the template loaded: a copy would end up somewhere else.
            wait->SetError("Instantiate " + kindName + ": " + name + " parent was destroyed");
            return;
        }
        engine::GameObject* instance = nullptr;
        // An explicit pose takes priority over worldPositionStays.
        if (placement.hasPose) {
            instance = engine::Instantiate(prototype, placement.position, placement.rotation, parent);
        } else if (placement.worldPositionStays && parent) {
            // The template's own placement, taken as a world placement.
            engine::Transform* t = prototype->transform();
            instance = engine::Instantiate(prototype, t->localPosition(), t->localRotation(), parent);
            // Dividing by the parent's world scale cancels it out: a template scale of 1 under a
            // parent scaled by 2 gets a local scale of 0.5, which is 1 again in the world. An axis
            // where the parent's scale is 0 gets 0 instead of a division by zero.
            glm::vec3 ps = parent->lossyScale();
            glm::vec3 s = t->localScale();
            instance->transform()->SetLocalScale({ps.x != 0 ? s.x / ps.x : 0.0f,
                                                  ps.y != 0 ? s.y / ps.y : 0.0f,
                                                  ps.z != 0 ? s.z / ps.z : 0.0f});
        } else {
            // Without a pose the engine places the copy relative to the parent; this also covers
            // worldPositionStays with no parent.
            instance = engine::Instantiate(prototype, parent);
        }
        instance->SetName(name);
        // Set last, so whoever waits sees the copy already placed and named.
        wait->SetValue(instance);
    };
    try {
        // An exception from starting the load becomes the wait's error, so asynchronous callers
        // have one place to check for failure.
        LoadObjectAsync(kind, name, typeid(engine::GameObject), done);
    } catch (const std::exception& e) {
        wait->SetError(e.what());
    }
    return wait;
}

std::shared_ptr<WaitValue<engine::GameObject*>> GameAssetLoader::InstantiateAsync(EAssetType kind,
                                                                                  const std::string& name) {
    return StartInstantiate(kind, name, Placement{});
}

std::shared_ptr<WaitValue<engine::GameObject*>> GameAssetLoader::InstantiateAsync(EAssetType kind,
                                                                                  const std::string& name,
                                                                                  engine::Transform* parent) {
    // By default the template's placement is taken relative to the parent.
    return InstantiateAsync(kind, name, parent, false);
}

std::shared_ptr<WaitValue<engine::GameObject*>> GameAssetLoader::InstantiateAsync(EAssetType kind,
                                                                                  const std::string& name,
                                                                                  engine::Transform* parent,
                                                                                  bool worldPositionStays) {
    Placement p;
    // Recorded separately because a parent destroyed later also reads as null; the flag tells that
    // case from a call that never had one.
    p.hasParent = parent != nullptr;
    p.parent = parent;
    p.worldPositionStays = worldPositionStays;
    return StartInstantiate(kind, name, p);
}

std::shared_ptr<WaitValue<engine::GameObject*>> GameAssetLoader::InstantiateAsync(EAssetType kind,
                                                                                  const std::string& name,
                                                                                  const glm::vec3& position,
                                                                                  const glm::quat& rotation) {
    return InstantiateAsync(kind, name, position, rotation, nullptr);
}

std::shared_ptr<WaitValue<engine::GameObject*>> GameAssetLoader::InstantiateAsync(EAssetType kind,
                                                                                  const std::string& name,
                                                                                  const glm::vec3& position,
                                                                                  const glm::quat& rotation,
                                                                                  engine::Transform* parent) {
    Placement p;
    p.hasParent = parent != nullptr;
    p.parent = parent;
    // Makes StartInstantiate use the given position and rotation instead of the template's own.
    p.hasPose = true;
    p.position = position;
    p.rotation = rotation;
    return StartInstantiate(kind, name, p);
}

}  // namespace game
