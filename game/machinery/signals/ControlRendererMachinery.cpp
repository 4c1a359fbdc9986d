/*
 * Walks each target's subtree and works through a RestoreMeshRendererComponent put on the objects
 * there. Activation adds the component and saves the state, an open message or a body entering
 * applies openMode through it, and a reset restores it. Objects without the component are passed
 * over, so activation has to come first.
 */
#include "game/machinery/signals/ControlRendererMachinery.h"

#include <functional>

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "game/machinery/framework/MachineryDefine.h"
#include "game/machinery/framework/RestoreComponents.h"

namespace game {

ENGINE_REGISTER(ControlRendererMachinery, BaseMachinery) {
    type.Field("openMode", &ControlRendererMachinery::openMode);
    type.Field("targets", &ControlRendererMachinery::targets);
    type.Handler(MachineryMessages::ButtonMachineryOpen, &ControlRendererMachinery::ButtonMachineryOpen);
}

// Depth first, each object before its children; null targets are skipped.
template <typename Fn>
void ControlRendererMachinery::ForEachObject(Fn&& fn) {
    std::function<void(engine::Transform*)> walk = [&](engine::Transform* t) {
        fn(t->gameObject());
        std::vector<engine::Transform*> children = t->children();
        for (engine::Transform* c : children) walk(c);
    };
    for (auto& target : targets)
        if (engine::GameObject* go = target.Get()) walk(go->transform());
}

void ControlRendererMachinery::Activate() {
    ForEachObject([](engine::GameObject* go) {
        // An object that has the component keeps its first save, so a second activation, or a
        // target nested in another, does not record an already changed state as the original.
        if (!go->GetComponent<RestoreMeshRendererComponent>())
            go->AddComponent<RestoreMeshRendererComponent>()->Save();
    });
    BaseMachinery::Activate();
}

void ControlRendererMachinery::ResetAsync() {
    ForEachObject([](engine::GameObject* go) {
        if (auto* r = go->GetComponent<RestoreMeshRendererComponent>()) r->Restore();
    });
    BaseMachinery::ResetAsync();
}

void ControlRendererMachinery::ButtonMachineryOpen() {
    const bool mode = openMode;
    ForEachObject([mode](engine::GameObject* go) {
        if (auto* r = go->GetComponent<RestoreMeshRendererComponent>()) r->SetRendererEnable(mode);
    });
}

void ControlRendererMachinery::OnTriggerEnter(engine::Collider* other) {
    if (other && other->attachedRigidbody()) ButtonMachineryOpen();
}

}  // namespace game
