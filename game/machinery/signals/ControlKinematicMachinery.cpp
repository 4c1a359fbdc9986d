/*
 * Collects the rigid bodies under the machinery instance at init and then switches them all
 * between held and free through one helper. Init and reset hold them, so it takes an open message
 * to free them.
 */
#include "game/machinery/signals/ControlKinematicMachinery.h"

#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeBuilder.h"
#include "game/machinery/framework/MachineryDefine.h"

namespace game {

ENGINE_REGISTER(ControlKinematicMachinery, UniversalMachinery) {
    type.Handler(MachineryMessages::ButtonMachineryOpen, &ControlKinematicMachinery::ButtonMachineryOpen);
    type.Handler(MachineryMessages::ButtonMachineryClose, &ControlKinematicMachinery::ButtonMachineryClose);
}

void ControlKinematicMachinery::OnInit(PartManager* mgr, PartEntity* pe) {
    UniversalMachinery::OnInit(mgr, pe);
    // A repeated init starts from an empty list, so nothing is left over from the last one;
    // without an instance the list stays empty and later messages do nothing.
    rigidbodies.clear();
    engine::GameObject* instance = machineryInstance.Get();
    if (!instance) return;
    for (engine::Rigidbody* rb : instance->GetComponentsInChildren<engine::Rigidbody>(false))
        rigidbodies.emplace_back(rb);
    SetKinematic(true);
}

void ControlKinematicMachinery::SetKinematic(bool kinematic) {
    for (auto& r : rigidbodies)
        if (engine::Rigidbody* rb = r.Get()) rb->isKinematic = kinematic;
}

void ControlKinematicMachinery::ResetAsync() {
    UniversalMachinery::ResetAsync();
    SetKinematic(true);
}

void ControlKinematicMachinery::ButtonMachineryOpen() {
    SetKinematic(false);
}

void ControlKinematicMachinery::ButtonMachineryClose() {
    SetKinematic(true);
}

}  // namespace game
