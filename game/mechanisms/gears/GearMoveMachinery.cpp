/*
 * Adds up what the sampler reports into a clamped distance and places the instance that far along
 * a line from its start position. Either FixedUpdate or Update calls Move, depending on whether
 * the instance has a Rigidbody, so a physics body is moved in the physics step. Nothing moves
 * before Activate, and a reset stops the motion and sets the distance back to 0.
 */
#include "game/mechanisms/gears/GearMoveMachinery.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "game/mechanisms/forces/MathfHelper.h"

namespace game {

// Units of travel per degree the driver turns (pi^2 / 360).
static constexpr float kUnitsPerDegree = 0.027415568f;

ENGINE_REGISTER(GearMoveMachinery, UniversalMachinery) {
    type.Field("sampler", &GearMoveMachinery::sampler);
    type.Field("velocity", &GearMoveMachinery::velocity);
    type.Field("gearRadius", &GearMoveMachinery::gearRadius);
    type.Field("minDistance", &GearMoveMachinery::minDistance);
    type.Field("maxDistance", &GearMoveMachinery::maxDistance);
}

void GearMoveMachinery::PrepareDirection() {
    _hasDirection = MathfHelper::TryNormalize(velocity, normalizedVelocity);
    if (!_hasDirection)
        engine::Log::Warning("GearMoveMachinery",
                             gameObject()->name() + ": velocity has no direction; the rack stays");
    _currentDistance = 0.0f;
}

void GearMoveMachinery::OnInit(PartManager* mgr, PartEntity* pe) {
    UniversalMachinery::OnInit(mgr, pe);
    engine::GameObject* instance = machineryInstance.Get();
    rotateRigidbody = instance ? instance->GetComponent<engine::Rigidbody>() : nullptr;
    if (instance) startPosition = instance->transform()->localPosition();
    PrepareDirection();
}

void GearMoveMachinery::Activate() {
    UniversalMachinery::Activate();
    machineryActivated = true;
    sampler.Activate(gameObject()->name());
}

void GearMoveMachinery::ResetAsync() {
    machineryActivated = false;
    // The direction is worked out again without PrepareDirection, so a reset does not repeat the
    // warning about a zero velocity.
    _hasDirection = MathfHelper::TryNormalize(velocity, normalizedVelocity);
    _currentDistance = 0.0f;
    UniversalMachinery::ResetAsync();
}

void GearMoveMachinery::FixedUpdate() {
    if (rotateRigidbody.Get()) Move();
}

void GearMoveMachinery::Update() {
    if (!rotateRigidbody.Get()) Move();
}

void GearMoveMachinery::Move() {
    engine::GameObject* instance = machineryInstance.Get();
    if (!machineryActivated || !instance || !_hasDirection) return;
    float s = sampler.Sample();
    if (s == 0.0f) return;
    // In sampleMoving mode the sample is used as a distance directly; otherwise it is an angle in
    // degrees, so 90 becomes about 2.47 units.
    float travel = sampler.sampleMoving ? s : s * kUnitsPerDegree;
    // The running sum itself is clamped, so turning past an end stores nothing up. With a range of
    // 0 to 1, 0.9 + 0.3 stops at 1, and a following -0.2 moves the rack straight back to 0.8.
    _currentDistance = MathfHelper::AutoClamp(_currentDistance + travel, minDistance, maxDistance);
    glm::vec3 position = startPosition + normalizedVelocity * _currentDistance;
    // The position is in local space while MovePosition takes world space. The conversion goes
    // through this object's transform, so it fits an instance that is its direct child.
    if (engine::Rigidbody* body = rotateRigidbody.Get())
        body->MovePosition(transform()->TransformPoint(position));
    else
        instance->transform()->SetLocalPosition(position);
}

}  // namespace game
