// StepRotateKinematic: turns its instance by a fixed angle, pauses, and turns again (a turnstile).
// The rhythm is kept exact across physics steps: time left over from a step or a pause is carried
// into the next one. It starts with its part's activation, not at loading: the stage may take any
// time to load and count down, and the first step must come as long after play starts every time.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "game/machinery/framework/UniversalMachinery.h"

namespace engine {
class Rigidbody;
}

namespace game {

class StepRotateKinematic : public UniversalMachinery {
    ENGINE_COMPONENT(StepRotateKinematic)
public:
    glm::vec3 rotateAxis{1.0f, 0.0f, 0.0f};  // local to the mechanism node
    bool directlyRotate = true;
    float rotateVelocity = 90.0f;  // degrees per second; zero is a template error
    float stepAngle = 22.5f;       // degrees
    float pauseTime = 0.5f;        // seconds

    void OnInit(PartManager* mgr, PartEntity* pe) override;
    void ResetAsync() override;
    void Activate() override;
    void Clear() override;
    void FixedUpdate() override;
    void ButtonMachineryOpen() { isRotating = true; }
    void ButtonMachineryClose() { isRotating = false; }
    void ButtonMachineryPush() { isRotating = !isRotating; }
    void CheckMachineryValid(MachineryReport& report) override;

    bool rotating() const { return isRotating; }
    bool paused() const { return isPaused; }

private:
    void ResetSteps();
    void Turn(float degrees);
    engine::Ref<engine::Rigidbody> rotateBody;
    bool isRotating = false;
    bool isPaused = false;
    float stepTiming = 0.0f;
    bool _initialised = false;
    bool _activated = false;  // still until the part activates it, and again from a reset
    bool _still = false;      // a template error keeps the rotor still
    bool _loggedAxis = false;
};

}  // namespace game
