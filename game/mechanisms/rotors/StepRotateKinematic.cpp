/*
 * Alternates turning and pausing with a single countdown, stepTiming, which holds the time left in
 * whichever phase isPaused selects. OnInit finds the body and judges the speed, Activate lets
 * FixedUpdate run, and the button messages switch isRotating. While isRotating is off the
 * countdown is frozen, so the rotor later resumes in the middle of its step or pause.
 */
#include "game/mechanisms/rotors/StepRotateKinematic.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeBuilder.h"
#include "game/machinery/framework/MachineryMessages.h"
#include "game/mechanisms/rotors/RotorTurn.h"

namespace game {

ENGINE_REGISTER(StepRotateKinematic, UniversalMachinery) {
    type.Field("rotateAxis", &StepRotateKinematic::rotateAxis);
    type.Field("directlyRotate", &StepRotateKinematic::directlyRotate);
    type.Field("rotateVelocity", &StepRotateKinematic::rotateVelocity);
    type.Field("stepAngle", &StepRotateKinematic::stepAngle);
    type.Field("pauseTime", &StepRotateKinematic::pauseTime);
    type.Handler(MachineryMessages::ButtonMachineryOpen, &StepRotateKinematic::ButtonMachineryOpen);
    type.Handler(MachineryMessages::ButtonMachineryClose, &StepRotateKinematic::ButtonMachineryClose);
    type.Handler(MachineryMessages::ButtonMachineryPush, &StepRotateKinematic::ButtonMachineryPush);
}

void StepRotateKinematic::OnInit(PartManager* mgr, PartEntity* pe) {
    UniversalMachinery::OnInit(mgr, pe);
    engine::GameObject* instance = machineryInstance.Get();
    rotateBody = instance ? instance->GetComponent<engine::Rigidbody>() : nullptr;
    // The step time divides the angle by the speed: a still rotor is refused once, here.
    _still = !(std::isfinite(rotateVelocity) && rotateVelocity != 0.0f);
    if (_still)
        engine::Log::Warning("StepRotateKinematic",
                             gameObject()->name() + ": rotateVelocity is zero; the rotor stays still");
    // Must follow the setting of _still, which guards the division in ResetSteps.
    ResetSteps();
    _initialised = true;
}

void StepRotateKinematic::ResetSteps() {
    isPaused = false;
    isRotating = directlyRotate;
    // Seconds one step takes: the defaults give 22.5 / 90 = 0.25 s.
    stepTiming = _still ? 0.0f : stepAngle / rotateVelocity;
}

void StepRotateKinematic::ResetAsync() {
    ResetSteps();
    _activated = false;
    UniversalMachinery::ResetAsync();
}

void StepRotateKinematic::Activate() {
    UniversalMachinery::Activate();
    _activated = true;
}

void StepRotateKinematic::Clear() {
    _initialised = false;
    _activated = false;
    UniversalMachinery::Clear();
}

// The axis is normalised again on each call, so a changed rotateAxis takes effect at once; one
// without direction means no turn, though the countdown goes on.
void StepRotateKinematic::Turn(float degrees) {
    glm::vec3 axis;
    if (!RotorAxis(rotateAxis, axis, gameObject()->name(), _loggedAxis)) return;
    TurnInstance(transform(), machineryInstance.Get(), rotateBody.Get(), axis, degrees, RotorSpace::World);
}

void StepRotateKinematic::FixedUpdate() {
    if (!_initialised || !_activated || _still || !isRotating) return;
    const float dt = engine::Time::fixedDeltaTime;
    const float v = rotateVelocity;
    if (!isPaused) {
        // The step ends inside this tick: turn only for the time left and take the rest off the
        // pause. With the defaults and a 0.02 s tick, twelve ticks leave 0.01 s; the thirteenth
        // turns 0.9 degrees and starts the pause at 0.5 - 0.01 = 0.49 s.
        if (dt > stepTiming) {
            Turn(stepTiming * v);
            isPaused = true;
            stepTiming = pauseTime - (dt - stepTiming);
        } else {
            Turn(dt * v);
            stepTiming -= dt;
        }
        return;
    }
    stepTiming -= dt;
    if (stepTiming >= 0.0f) return;
    isPaused = false;
    // stepTiming is now negative, its size being the time run past the pause. At -0.01 s the rotor
    // turns 0.9 degrees at once, and the next step starts with 0.25 - 0.01 = 0.24 s left.
    Turn(-stepTiming * v);
    stepTiming += stepAngle / v;
}

void StepRotateKinematic::CheckMachineryValid(MachineryReport& report) {
    if (rotateVelocity == 0.0f) report.Problem("rotateVelocity", "zero: the step time divides by it");
    if (rotateAxis == glm::vec3(0.0f)) report.Problem("rotateAxis", "the axis has no direction");
}

}  // namespace game
