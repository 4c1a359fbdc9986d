/*
 * Slides machineryInstance along the direction of velocity, at a signed speed set by the open,
 * close and stop messages. The travelled distance is the real state: Step integrates it, clamps it
 * and rebuilds the position from startPosition, so the body's own position is not read back and
 * errors do not build up. Step runs from FixedUpdate when the instance has a rigidbody and from
 * Update when it has none.
 */
#include "game/machinery/suckers/ControlledMoveMachinery.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "game/machinery/framework/MachineryMessages.h"

namespace game {

ENGINE_REGISTER(ControlledMoveMachinery, UniversalMachinery) {
    type.Field("velocity", &ControlledMoveMachinery::velocity);
    type.Field("minDistance", &ControlledMoveMachinery::minDistance);
    type.Field("maxDistance", &ControlledMoveMachinery::maxDistance);
    type.Handler(MachineryMessages::ButtonMachineryOpen, &ControlledMoveMachinery::ButtonMachineryOpen);
    type.Handler(MachineryMessages::ButtonMachineryClose, &ControlledMoveMachinery::ButtonMachineryClose);
    type.Handler(MachineryMessages::ButtonMachineryStop, &ControlledMoveMachinery::ButtonMachineryStop);
}

namespace {
constexpr float kMinSpeed = 1e-6f;
}

bool ControlledMoveMachinery::ComputeDirection() {
    const float speed = glm::length(velocity);
    // The negated comparison also rejects a NaN length, and isfinite rejects infinity. A velocity
    // of (0, 3, 4) has length 5 and gives the direction (0, 0.6, 0.8).
    if (!(speed > kMinSpeed) || !std::isfinite(speed)) {
        normalizedVelocity = glm::vec3(0.0f);
        if (!_zeroVelocityLogged)
            engine::Log::WarningF("ControlledMoveMachinery", "'{}': velocity is zero; the body stays still",
                                  gameObject()->name());
        _zeroVelocityLogged = true;
        return false;
    }
    normalizedVelocity = velocity / speed;
    return true;
}

void ControlledMoveMachinery::OnInit(PartManager* mgr, PartEntity* pe) {
    UniversalMachinery::OnInit(mgr, pe);
    if (engine::GameObject* instance = machineryInstance.Get()) {
        rotateRigidbody = instance->GetComponent<engine::Rigidbody>();
        // Kept in local space, so the path moves along with the parent.
        startPosition = instance->transform()->localPosition();
    }
    ComputeDirection();
    _currentDistance = 0.0f;
    _currentSpeed = 0.0f;
}

void ControlledMoveMachinery::ResetAsync() {
    ComputeDirection();
    _currentDistance = 0.0f;
    _currentSpeed = 0.0f;
    UniversalMachinery::ResetAsync();
}

void ControlledMoveMachinery::CheckMachineryValid(MachineryReport& report) {
    if (!(glm::length(velocity) > kMinSpeed)) report.Problem("velocity", "is zero: the body never moves");
    if (!machineryInstance) report.Problem("machineryInstance", "is not set: nothing to move");
}

// The direction is computed again on open and close, so a velocity changed at run time takes
// effect with the next of these messages.
void ControlledMoveMachinery::ButtonMachineryOpen() {
    if (ComputeDirection()) _currentSpeed = glm::length(velocity);
}

void ControlledMoveMachinery::ButtonMachineryClose() {
    if (ComputeDirection()) _currentSpeed = -glm::length(velocity);
}

void ControlledMoveMachinery::ButtonMachineryStop() {
    _currentSpeed = 0.0f;
}

void ControlledMoveMachinery::FixedUpdate() {
    if (rotateRigidbody) Step(engine::Time::fixedDeltaTime);
}

void ControlledMoveMachinery::Update() {
    if (!rotateRigidbody) Step(engine::Time::deltaTime);
}

void ControlledMoveMachinery::Step(float dt) {
    engine::GameObject* instance = machineryInstance.Get();
    if (!instance || !entity() || _currentSpeed == 0.0f) return;
    // The two limits may be given in either order.
    const float lo = std::min(minDistance, maxDistance), hi = std::max(minDistance, maxDistance);
    // With the default velocity and limits, a distance of 0.99 and a dt of 0.02 give 1.01, which
    // is clamped to 1. The speed stays set at the limit; a stop or a reset clears it.
    _currentDistance = std::clamp(_currentDistance + _currentSpeed * dt, lo, hi);
    const glm::vec3 target = startPosition + normalizedVelocity * _currentDistance;
    engine::Transform* t = instance->transform();
    if (engine::Rigidbody* rb = rotateRigidbody.Get()) {
        engine::Transform* parent = t->parent();
        // MovePosition takes a world position, while target is local to the parent.
        rb->MovePosition(parent ? parent->TransformPoint(target) : target);
    } else {
        t->SetLocalPosition(target);
    }
}

}  // namespace game
