/*
 * Turns machineryInstance about rotateAxis between minAngle and maxAngle. Open and close set a
 * signed velocity and take the limit on that side as the goal; Step then advances _currentAngle,
 * and SetAngle makes a rotation of it. Stop clears the velocity at once or, with a positive
 * stepAngle, only moves the goal to the next step and leaves it to Step to clear the velocity on
 * arrival. Bodies with a rigidbody are stepped from FixedUpdate, the others from Update.
 */
#include "game/machinery/suckers/ControlledRotateMachinery.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "game/machinery/framework/MachineryMessages.h"

namespace game {

ENGINE_REGISTER(ControlledRotateMachinery, UniversalMachinery) {
    type.Field("rotateAxis", &ControlledRotateMachinery::rotateAxis);
    type.Field("velocity", &ControlledRotateMachinery::velocity);
    type.Field("minAngle", &ControlledRotateMachinery::minAngle);
    type.Field("maxAngle", &ControlledRotateMachinery::maxAngle);
    type.Field("stepAngle", &ControlledRotateMachinery::stepAngle);
    type.Handler(MachineryMessages::ButtonMachineryOpen, &ControlledRotateMachinery::ButtonMachineryOpen);
    type.Handler(MachineryMessages::ButtonMachineryClose, &ControlledRotateMachinery::ButtonMachineryClose);
    type.Handler(MachineryMessages::ButtonMachineryStop, &ControlledRotateMachinery::ButtonMachineryStop);
}

glm::vec3 ControlledRotateMachinery::Axis() const {
    const float len = glm::length(rotateAxis);
    return len > 1e-6f ? rotateAxis / len : glm::vec3(0.0f, 1.0f, 0.0f);
}

void ControlledRotateMachinery::OnInit(PartManager* mgr, PartEntity* pe) {
    UniversalMachinery::OnInit(mgr, pe);
    if (!(glm::length(rotateAxis) > 1e-6f))
        engine::Log::WarningF("ControlledRotateMachinery", "'{}': rotateAxis is zero; turning about Y",
                              gameObject()->name());
    // std::clamp needs its lower bound first, and Step and ButtonMachineryStop rely on the same
    // order.
    if (minAngle > maxAngle) std::swap(minAngle, maxAngle);
    engine::GameObject* instance = machineryInstance.Get();
    float angle = 0.0f;
    if (instance) {
        // For a unit axis along X, Y or Z the dot product picks out that one Euler angle.
        angle = glm::dot(instance->transform()->localEulerAngles(), rotateAxis);
        rotateRigidbody = instance->GetComponent<engine::Rigidbody>();
    }
    // Brings a reading from the upper half of the circle below zero: with limits -90 and 90, 330
    // becomes -30. What still lies outside is clamped, so 180 becomes -180 and then -90.
    if (angle < minAngle || angle > maxAngle) angle -= 360.0f;
    _startAngle = std::clamp(angle, minAngle, maxAngle);
    _currentAngle = _startAngle;
    rotatingVelocity = 0.0f;
}

void ControlledRotateMachinery::ResetAsync() {
    rotatingVelocity = 0.0f;
    SetAngle(_startAngle);
    UniversalMachinery::ResetAsync();
}

void ControlledRotateMachinery::CheckMachineryValid(MachineryReport& report) {
    if (!(glm::length(rotateAxis) > 1e-6f)) report.Problem("rotateAxis", "is zero");
    if (stepAngle < 0.0f) report.Problem("stepAngle", "is negative");
    if (!machineryInstance) report.Problem("machineryInstance", "is not set: nothing to turn");
}

void ControlledRotateMachinery::SetAngle(float angle) {
    _currentAngle = angle;
    engine::GameObject* instance = machineryInstance.Get();
    if (!instance) return;
    // The angle is absolute, so each call replaces the previous rotation instead of adding to it.
    const glm::quat local = glm::angleAxis(glm::radians(angle), Axis());
    if (engine::Rigidbody* rb = rotateRigidbody.Get()) {
        // The axis is turned into world space by the mechanism; its own rotation is not added.
        const glm::vec3 worldAxis = transform()->TransformDirection(Axis());
        rb->MoveRotation(glm::angleAxis(glm::radians(angle), glm::normalize(worldAxis)));
    } else {
        instance->transform()->SetLocalRotation(local);
    }
}

void ControlledRotateMachinery::ButtonMachineryOpen() {
    rotatingVelocity = std::fabs(velocity);
    // While the switch is held the goal is the limit itself, so a stepped body runs past its steps
    // until a stop picks one.
    stopStepAngle = maxAngle;
}

void ControlledRotateMachinery::ButtonMachineryClose() {
    rotatingVelocity = -std::fabs(velocity);
    stopStepAngle = minAngle;
}

void ControlledRotateMachinery::ButtonMachineryStop() {
    if (stepAngle <= 0.0f) {
        rotatingVelocity = 0.0f;
        return;
    }
    // Steps are counted from minAngle and rounded in the direction of travel. With minAngle -90,
    // stepAngle 45 and the body at 10, steps is about 2.22: opening rounds up to 3 and ends at 45,
    // closing rounds down to 2 and ends at 0. The clamp matters when the range is not a whole
    // number of steps.
    const float steps = (_currentAngle - minAngle) / stepAngle;
    const float n = rotatingVelocity > 0.0f ? std::ceil(steps) : std::floor(steps);
    stopStepAngle = std::clamp(n * stepAngle + minAngle, minAngle, maxAngle);
}

void ControlledRotateMachinery::FixedUpdate() {
    if (rotateRigidbody) Step(engine::Time::fixedDeltaTime);
}

void ControlledRotateMachinery::Update() {
    if (!rotateRigidbody) Step(engine::Time::deltaTime);
}

void ControlledRotateMachinery::Step(float dt) {
    if (!entity() || rotatingVelocity == 0.0f) return;
    const bool steps = stepAngle > 0.0f;
    float a = _currentAngle + rotatingVelocity * dt;
    if (rotatingVelocity > 0.0f) {
        const float limit = steps ? stopStepAngle : maxAngle;
        // An overshoot is cut back, so the body ends on the limit whatever dt was.
        if (a >= limit) {
            a = limit;
            rotatingVelocity = 0.0f;
        }
    } else {
        const float limit = steps ? stopStepAngle : minAngle;
        if (a <= limit) {
            a = limit;
            rotatingVelocity = 0.0f;
        }
    }
    SetAngle(a);
}

}  // namespace game
