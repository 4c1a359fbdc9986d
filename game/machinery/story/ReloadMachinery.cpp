/*
 * Treats the placed instance as a pattern: initialisation hides it and notes its name and pose, a
 * reset destroys the current instance and asks the asset loader for a new one by that name, and
 * activation shows whatever instance is there. Initialisation has to come first, since a reset
 * with no name noted destroys without replacing.
 */
#include "game/machinery/story/ReloadMachinery.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "game/data/AssetManager.h"

namespace game {

ENGINE_REGISTER(ReloadMachinery, BaseMachinery) {
    type.Field("machineryInstance", &ReloadMachinery::machineryInstance);
}

void ReloadMachinery::OnInit(PartManager* mgr, PartEntity* pe) {
    BaseMachinery::OnInit(mgr, pe);
    engine::GameObject* instance = machineryInstance.Get();
    if (!instance) return;
    instance->SetActive(false);
    _componentResName = instance->name();
    // Noted now because the instance they are read from is destroyed at the first reset; later
    // copies are placed from these values.
    _position = instance->transform()->position();
    _rotation = instance->transform()->rotation();
    _scale = instance->transform()->localScale();
}

void ReloadMachinery::DropInstance() {
    if (engine::GameObject* instance = machineryInstance.Get()) {
        instance->SetActive(false);
        engine::Destroy(instance);
    }
    machineryInstance = engine::Ref<engine::GameObject>();
}

void ReloadMachinery::ResetAsync() {
    DropInstance();
    if (!_componentResName.empty()) {
        engine::GameObject* copy = nullptr;
        try {
            copy = AssetManager::inst().loader->Instantiate(
                EAssetType::MachineryBaseTemplate, _componentResName, _position, _rotation, transform());
        } catch (const std::exception& e) {
            // No template of that name: the mechanism goes on without an instance.
            engine::Log::WarningF("ReloadMachinery", "{}: {}", gameObject()->name(), e.what());
        }
        if (copy) {
            copy->transform()->SetLocalScale(_scale);
            // A fresh copy waits hidden, as the first instance did, until Activate shows it.
            copy->SetActive(false);
            machineryInstance = engine::Ref<engine::GameObject>(copy);
        }
    }
    BaseMachinery::ResetAsync();
}

void ReloadMachinery::Activate() {
    if (machineryInstance) machineryInstance->SetActive(true);
    BaseMachinery::Activate();
}

void ReloadMachinery::Clear() {
    DropInstance();
    BaseMachinery::Clear();
}

}  // namespace game
