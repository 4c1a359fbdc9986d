/*
 * Finds the body once in OnInit, then pushes it up on each physics step between Activate and
 * ResetAsync, with _isActivated as the switch.
 */
#include "game/mechanisms/forces/BuoyancyMachinery.h"

#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeBuilder.h"

namespace game {

ENGINE_REGISTER(BuoyancyMachinery, UniversalMachinery) {
    type.Field("buoyancyForce", &BuoyancyMachinery::buoyancyForce);
}

void BuoyancyMachinery::OnInit(PartManager* mgr, PartEntity* pe) {
    UniversalMachinery::OnInit(mgr, pe);
    // Without an instance or a body on it, the ref stays empty and FixedUpdate does nothing.
    if (engine::GameObject* instance = machineryInstance.Get())
        targetRB = instance->GetComponent<engine::Rigidbody>();
}

void BuoyancyMachinery::ResetAsync() {
    // Ends the lift until the next Activate.
    _isActivated = false;
    UniversalMachinery::ResetAsync();
}

void BuoyancyMachinery::Activate() {
    UniversalMachinery::Activate();
    _isActivated = true;
}

void BuoyancyMachinery::FixedUpdate() {
    if (!_isActivated) return;
    if (engine::Rigidbody* body = targetRB.Get()) body->AddForce({0.0f, buoyancyForce, 0.0f});
}

}  // namespace game
