/*
 * Readies an owned object so that it can be put back between plays. Start and OnInit both go
 * through HoldInstance, and whichever runs first reads the body's own kinematic flag before it is
 * overwritten. OnInit then gives each object in the instance's tree a RestoreTransformComponent,
 * which ResetAsync plays back through RestoreAll. Every step that uses the instance skips it when
 * the reference is empty.
 */
#include "game/machinery/framework/UniversalMachinery.h"

#include <functional>

#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "game/machinery/framework/RestoreComponents.h"

namespace game {

ENGINE_REGISTER(UniversalMachinery, BaseMachinery) {
    type.Field("activedImmediately", &UniversalMachinery::activedImmediately);
    type.Field("machineryInstance", &UniversalMachinery::machineryInstance);
}

void UniversalMachinery::HoldInstance() {
    // A second pass would read the true written below as the body's own flag, and OnInit would
    // then never release it.
    if (_held) return;
    _held = true;
    engine::GameObject* instance = machineryInstance.Get();
    if (!instance) return;
    if (auto* rb = instance->GetComponent<engine::Rigidbody>()) {
        rigidKinematic = rb->isKinematic;
        rb->isKinematic = true;
    }
}

void UniversalMachinery::Start() {
    HoldInstance();
}

void UniversalMachinery::OnInit(PartManager* mgr, PartEntity* pe) {
    // A part set up in the very frame its template appeared comes before Start: hold it now.
    HoldInstance();
    BaseMachinery::OnInit(mgr, pe);
    engine::GameObject* instance = machineryInstance.Get();
    if (!instance) return;
    // A body whose flag was false was forced to true by HoldInstance and goes back to false here;
    // one that was kinematic from the start stays so.
    if (auto* rb = instance->GetComponent<engine::Rigidbody>(); rb && !rigidKinematic)
        rb->isKinematic = false;
    instance->SetActive(activedImmediately);
    // Depth-first, the object before its children; objects saved earlier keep their values.
    std::function<void(engine::Transform*)> walk = [&](engine::Transform* t) {
        engine::GameObject* go = t->gameObject();
        if (!go->GetComponent<RestoreTransformComponent>())
            go->AddComponent<RestoreTransformComponent>()->Save();
        std::vector<engine::Transform*> children = t->children();
        for (engine::Transform* c : children) walk(c);
    };
    walk(instance->transform());
}

void UniversalMachinery::ResetAsync() {
    if (engine::GameObject* instance = machineryInstance.Get()) {
        RestoreTransformComponent::RestoreAll(instance);
        instance->SetActive(activedImmediately);
    }
    BaseMachinery::ResetAsync();
}

void UniversalMachinery::Activate() {
    if (engine::GameObject* instance = machineryInstance.Get()) instance->SetActive(true);
    BaseMachinery::Activate();
}

void UniversalMachinery::Clear() {
    if (engine::GameObject* instance = machineryInstance.Get()) {
        instance->SetActive(false);
        engine::Destroy(instance);
    }
    // With the reference empty, a later ResetAsync or Activate skips the instance and runs only
    // the base step.
    machineryInstance = nullptr;
    BaseMachinery::Clear();
}

}  // namespace game
