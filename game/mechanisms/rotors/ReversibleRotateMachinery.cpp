/*
 * Turns the instance by a fixed angle per physics step, with the direction held as a factor of 1
 * or -1. Activate sets the running state and direction from the configured fields, the messages
 * overwrite them, and FixedUpdate multiplies the factor into the angle. Before the first
 * activation isRotateing is false, so the rotor stands still while loading.
 */
#include "game/mechanisms/rotors/ReversibleRotateMachinery.h"

#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeBuilder.h"
#include "game/machinery/framework/MachineryMessages.h"
#include "game/mechanisms/rotors/RotorTurn.h"

namespace game {

ENGINE_REGISTER(ReversibleRotateMachinery, UniversalMachinery) {
    type.Field("rotateAxis", &ReversibleRotateMachinery::rotateAxis);
    type.Field("startRotate", &ReversibleRotateMachinery::startRotate);
    type.Field("rotateVelocity", &ReversibleRotateMachinery::rotateVelocity);
    type.Field("startReverse", &ReversibleRotateMachinery::startReverse);
    type.Handler(MachineryMessages::ButtonMachineryOpen, &ReversibleRotateMachinery::ButtonMachineryOpen);
    type.Handler(MachineryMessages::ButtonMachineryClose, &ReversibleRotateMachinery::ButtonMachineryClose);
}

void ReversibleRotateMachinery::OnInit(PartManager* mgr, PartEntity* pe) {
    UniversalMachinery::OnInit(mgr, pe);
    engine::GameObject* instance = machineryInstance.Get();
    baffleRB = instance ? instance->GetComponent<engine::Rigidbody>() : nullptr;
    _initialised = true;
}

void ReversibleRotateMachinery::Activate() {
    UniversalMachinery::Activate();
    // The starting state is set here and not in OnInit, so every activation drops the direction
    // left by earlier messages.
    isRotateing = startRotate;
    reversedRatio = startReverse ? -1.0f : 1.0f;
}

void ReversibleRotateMachinery::Clear() {
    // Blocks FixedUpdate until the next OnInit, whatever isRotateing says.
    _initialised = false;
    UniversalMachinery::Clear();
}

void ReversibleRotateMachinery::ButtonMachineryOpen() {
    // Also starts a rotor that startRotate left standing.
    isRotateing = true;
    reversedRatio = 1.0f;
}

void ReversibleRotateMachinery::ButtonMachineryClose() {
    // Close sets the rotor running too, so one that was standing begins to turn backwards.
    isRotateing = true;
    reversedRatio = -1.0f;
}

void ReversibleRotateMachinery::FixedUpdate() {
    if (!_initialised || !isRotateing) return;
    glm::vec3 axis;
    if (!RotorAxis(rotateAxis, axis, gameObject()->name(), _loggedAxis)) return;
    // At 90 degrees per second and a 0.02 s step the turn is 1.8 degrees forwards, or -1.8 when
    // reversed.
    TurnInstance(transform(), machineryInstance.Get(), baffleRB.Get(), axis,
                 engine::Time::fixedDeltaTime * rotateVelocity * reversedRatio, RotorSpace::Local);
}

void ReversibleRotateMachinery::CheckMachineryValid(MachineryReport& report) {
    if (rotateAxis == glm::vec3(0.0f)) report.Problem("rotateAxis", "the axis has no direction");
}

}  // namespace game
