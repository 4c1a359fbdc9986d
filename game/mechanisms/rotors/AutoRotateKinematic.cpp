/*
 * Turns the instance a fixed angle per physics step through the shared rotor helpers, with no
 * force involved. OnInit finds the optional rigid body and arms two flags: _initialised lets
 * FixedUpdate run, and _awaitingPlay makes the first activation restore the loaded pose. The
 * messages only flip isRotateing, which the next physics step reads.
 */
#include "game/mechanisms/rotors/AutoRotateKinematic.h"

#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeBuilder.h"
#include "game/machinery/framework/MachineryMessages.h"
#include "game/machinery/framework/RestoreComponents.h"
#include "game/mechanisms/rotors/RotorTurn.h"

namespace game {

ENGINE_REGISTER(AutoRotateKinematic, UniversalMachinery) {
    type.Field("rotateAxis", &AutoRotateKinematic::rotateAxis);
    type.Field("isRotate", &AutoRotateKinematic::isRotate);
    type.Field("rotateVelocity", &AutoRotateKinematic::rotateVelocity);
    type.Handler(MachineryMessages::ButtonMachineryOpen, &AutoRotateKinematic::ButtonMachineryOpen);
    type.Handler(MachineryMessages::ButtonMachineryClose, &AutoRotateKinematic::ButtonMachineryClose);
    type.Handler(MachineryMessages::ButtonMachineryPush, &AutoRotateKinematic::ButtonMachineryPush);
}

void AutoRotateKinematic::OnInit(PartManager* mgr, PartEntity* pe) {
    UniversalMachinery::OnInit(mgr, pe);
    engine::GameObject* instance = machineryInstance.Get();
    baffleRB = instance ? instance->GetComponent<engine::Rigidbody>() : nullptr;
    isRotateing = isRotate;
    _initialised = true;
    _awaitingPlay = true;
}

void AutoRotateKinematic::ResetAsync() {
    // Discards whatever the messages did, so each attempt starts from the configured state.
    isRotateing = isRotate;
    UniversalMachinery::ResetAsync();
}

void AutoRotateKinematic::Activate() {
    // Play starts: the turn made while loading is undone. Later activations (after a reset, which
    // puts the instance back itself) leave it alone, as do those of a rotor kept through resets.
    if (_awaitingPlay)
        if (engine::GameObject* instance = machineryInstance.Get())
            RestoreTransformComponent::RestoreAll(instance);
    // Cleared even when there was no instance to restore, so one OnInit allows at most one such
    // restore.
    _awaitingPlay = false;
    UniversalMachinery::Activate();
}

void AutoRotateKinematic::Clear() {
    // Stops FixedUpdate from turning the instance until OnInit runs again.
    _initialised = false;
    _awaitingPlay = false;
    UniversalMachinery::Clear();
}

void AutoRotateKinematic::FixedUpdate() {
    if (!_initialised || !isRotateing) return;
    glm::vec3 axis;
    // Without a usable axis the step is skipped and the instance stays where it is.
    if (!RotorAxis(rotateAxis, axis, gameObject()->name(), _loggedAxis)) return;
    // The angle is in degrees: at 90 degrees per second and a 0.02 s step, each call turns 1.8
    // degrees.
    TurnInstance(transform(), machineryInstance.Get(), baffleRB.Get(), axis,
                 engine::Time::fixedDeltaTime * rotateVelocity, RotorSpace::Local);
}

void AutoRotateKinematic::CheckMachineryValid(MachineryReport& report) {
    if (rotateAxis == glm::vec3(0.0f)) report.Problem("rotateAxis", "the axis has no direction");
}

}  // namespace game
