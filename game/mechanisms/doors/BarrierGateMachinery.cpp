/*
 * Turns a gate arm in FixedUpdate while startRotate is true. An open message aims one step through
 * StartStep, a push turns until the timer made in Update clears startRotate, and the counting
 * messages aim through AimAxis. isRotating marks a step as aimed: it keeps a repeated message from
 * aiming again, and under multiple controls it also asks for another step once the present one
 * lands.
 */
#include "game/mechanisms/doors/BarrierGateMachinery.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "game/machinery/framework/MachineryDefine.h"
#include "game/mechanisms/doors/QuaternionAngle.h"
#include "game/mechanisms/forces/MathfHelper.h"

namespace game {

ENGINE_REGISTER(BarrierGateMachinery, UniversalMachinery) {
    type.Field("speed", &BarrierGateMachinery::speed);
    type.Field("endTime", &BarrierGateMachinery::endTime);
    type.Field("isReverse", &BarrierGateMachinery::isReverse);
    type.Field("stepAngle", &BarrierGateMachinery::stepAngle);
    type.Field("targetTS", &BarrierGateMachinery::targetTS);
    type.Field("targetRB", &BarrierGateMachinery::targetRB);
    type.Field("axis", &BarrierGateMachinery::axis);
    type.Field("onlyOpenMode", &BarrierGateMachinery::onlyOpenMode);
    type.Field("multipleControlMode", &BarrierGateMachinery::multipleControlMode);
    type.Handler(MachineryMessages::ButtonMachineryPush, &BarrierGateMachinery::ButtonMachineryPush);
    type.Handler(MachineryMessages::ButtonMachineryOpen, &BarrierGateMachinery::ButtonMachineryOpen);
    type.Handler(MachineryMessages::ButtonMachineryClose, &BarrierGateMachinery::ButtonMachineryClose);
    type.Handler(MachineryMessages::ButtonMachinerySummator, &BarrierGateMachinery::ButtonMachinerySummator);
    type.Handler(MachineryMessages::ButtonMachinerySubtracter,
                 &BarrierGateMachinery::ButtonMachinerySubtracter);
}

// The single step's target about the arm's own `axis`.
void BarrierGateMachinery::StartStep() {
    engine::Transform* arm = targetTS.Get();
    if (!arm) return;
    glm::vec3 world;
    // An axis without a direction cannot give a rotation, so the start is undone and isTurning()
    // reads false again. The flag keeps repeated messages from filling the log.
    if (!MathfHelper::TryNormalize(arm->TransformDirection(axis), world)) {
        if (!_loggedNoAxis)
            engine::Log::Warning("BarrierGateMachinery",
                                 gameObject()->name() + ": axis has no direction; the gate stays");
        _loggedNoAxis = true;
        startRotate = isRotating = false;
        return;
    }
    newAxis = world;
    // newAxis is in world space, so the step multiplies from the left; on the right it would turn
    // about the arm's local axes.
    targetQuaternion = glm::angleAxis(glm::radians(stepAngle), newAxis) * arm->rotation();
    isRotating = true;
}

// The next step's target about the arm's world up (0), forward (1) or right (2).
void BarrierGateMachinery::AimAxis(int index) {
    engine::Transform* arm = targetTS.Get();
    if (!arm) return;
    newAxis = index == 0 ? arm->up() : (index == 1 ? arm->forward() : arm->right());
    targetQuaternion = glm::angleAxis(glm::radians(stepAngle), newAxis) * arm->rotation();
    isRotating = true;
}

void BarrierGateMachinery::ButtonMachineryPush() {
    if (multipleControlMode) return;
    startRotate = isPush = true;
    if (!isRotating) StartStep();
}

// An open during a step does not move the target, so two quick opens still give one step.
void BarrierGateMachinery::ButtonMachineryOpen() {
    if (multipleControlMode) return;
    startRotate = true;
    if (!isRotating) StartStep();
}

// Stops the arm where it stands instead of turning it back. With isRotating cleared, the next open
// aims a full step from that orientation.
void BarrierGateMachinery::ButtonMachineryClose() {
    if (multipleControlMode || onlyOpenMode) return;
    startRotate = isRotating = false;
}

// index holds the axis number itself, 0 to 2. startRotate stays true until the last step has
// landed, so a new axis is refused while the arm still moves.
void BarrierGateMachinery::ButtonMachinerySummator(engine::Mask index) {
    if (isRotating || index.bits > 2 || startRotate) return;
    startRotate = true;
    axisIndex = static_cast<int>(index.bits);
    AimAxis(axisIndex);
}

// Releasing the axis only withdraws the request for another step; FixedUpdate finishes the present
// one and then clears startRotate.
void BarrierGateMachinery::ButtonMachinerySubtracter(engine::Mask index) {
    if (static_cast<int>(index.bits) == axisIndex) isRotating = false;
}

void BarrierGateMachinery::StopEndTimer() {
    if (fixedUpdateTimer) fixedUpdateTimer->Stop();
    fixedUpdateTimer.reset();
}

// Starts the end timer on the first frame after a push. A push that comes while it runs does not
// lengthen the turn.
void BarrierGateMachinery::Update() {
    if (!startRotate || !isPush || (fixedUpdateTimer && fixedUpdateTimer->runing())) return;
    fixedUpdateTimer = Once(endTime, [this] { startRotate = false; });
}

void BarrierGateMachinery::FixedUpdate() {
    if (!startRotate) return;
    engine::Transform* arm = targetTS.Get();
    if (!arm) return;
    if (!isPush && multipleControlMode) {
        float remaining = QuaternionAngle(arm->rotation(), targetQuaternion);
        if (remaining <= 0.5f) {
            // Snapping to the exact target before aiming again keeps up to 0.5 degrees of error
            // per step from adding up.
            arm->SetRotation(targetQuaternion);
            if (isRotating)
                AimAxis(axisIndex);
            else
                startRotate = false;
            return;
        }
    }
    if (!isPush && !multipleControlMode) {
        float remaining = QuaternionAngle(arm->rotation(), targetQuaternion);
        if (remaining <= 0.04f) {
            startRotate = isRotating = false;
            return;
        }
    }
    if (!isPush) {
        // A step that would pass the target lands on it, so a speed that does not divide the
        // angle cannot step over the window and turn for ever.
        if (std::fabs(engine::Time::fixedDeltaTime * speed) >=
            QuaternionAngle(arm->rotation(), targetQuaternion)) {
            // With speed 90 and a 0.02 s tick the arm turns 1.8 degrees at a time. For a stepAngle
            // of 10, five ticks make 9, the last 1 degree is set here, and the next tick finds the
            // target reached.
            arm->SetRotation(targetQuaternion);
            return;
        }
    }
    // isReverse flips the travel but not the target, which follows the sign of stepAngle; -90 with
    // isReverse and a positive speed goes the short way.
    float step = engine::Time::fixedDeltaTime * speed * (isReverse ? -1.0f : 1.0f);
    arm->SetRotation(glm::angleAxis(glm::radians(step), newAxis) * arm->rotation());
}

void BarrierGateMachinery::ResetAsync() {
    startRotate = isPush = isRotating = false;
    StopEndTimer();
    UniversalMachinery::ResetAsync();
}

void BarrierGateMachinery::Clear() {
    StopEndTimer();
    UniversalMachinery::Clear();
}

void BarrierGateMachinery::OnDestroy() {
    StopEndTimer();
    UniversalMachinery::OnDestroy();
}

void BarrierGateMachinery::CheckMachineryValid(MachineryReport& report) {
    if (!targetTS.Get()) {
        report.Problem("targetTS", "the arm is not set");
        return;
    }
    if (multipleControlMode || stepAngle == 0.0f) return;
    if (speed == 0.0f) {
        report.Problem("speed", "speed is 0: the gate never reaches its step");
        return;
    }
    // The last step is cut short when the step of one physics tick does not divide the angle.
    float steps = std::fabs(stepAngle / (speed * engine::Time::fixedDeltaTime));
    // The tolerance absorbs float error. At 0.02 s per tick, stepAngle 90 with speed 90 takes 50
    // ticks and passes; speed 70 takes about 64.29 and is reported.
    if (std::fabs(steps - std::round(steps)) > 1e-3f)
        report.Problem(
            "speed", fmt::format("speed {} turns {:.3f} degrees per step, which does not divide stepAngle {}",
                                 speed, speed * engine::Time::fixedDeltaTime, stepAngle));
}

}  // namespace game
