/*
 * Keeps a swing going by comparing its mechanical energy with a target fixed in OnInit. The full
 * energy is mass * gravity * height, and heights are measured from where the weight stood at
 * OnInit. AddOriginVelocity gives the whole speed at once, while SwingStep tops up losses a little
 * each physics step. Subclasses supply the height and the node, and both must be ready before this
 * OnInit runs because it asks for them there.
 */
#include "game/mechanisms/rotors/KeepSwingMachinery.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"

namespace game {

ENGINE_REGISTER(KeepSwingMachinery, UniversalMachinery) {}

KeepSwingMachinery::KeepSwingMachinery() {
    // The value is static, so each new instance rewrites it for all swings.
    gravityMagnitude = glm::length(engine::Physics::gravity());
}

engine::Rigidbody* KeepSwingMachinery::swingBody() const {
    return swingRigidbody.Get();
}

void KeepSwingMachinery::OnInit(PartManager* mgr, PartEntity* pe) {
    UniversalMachinery::OnInit(mgr, pe);
    // A negative height would put a negative number under the square root in AddOriginVelocity.
    potentialHeight = std::max(GetMaxPotentialHeight(), 0.0f);
    engine::Transform* target = GetSwingTransform();
    swingTarget = target;
    swingRigidbody = target ? target->gameObject()->GetComponent<engine::Rigidbody>() : nullptr;
    initialDirection = transform()->rotation() * glm::vec3(1.0f, 0.0f, 0.0f);
    _initialHeight = target ? target->position().y : 0.0f;
    float mass = swingRigidbody ? std::max(swingRigidbody->mass, 0.0001f) : 0.0f;
    _fullEnergy = mass * potentialHeight * gravityMagnitude;
}

void KeepSwingMachinery::AddOriginVelocity() {
    // Speed at the lowest point from v = sqrt(2gh): a height of 1 with gravity 9.8 gives about
    // 4.43.
    if (engine::Rigidbody* body = swingRigidbody.Get())
        body->SetVelocity(initialDirection * std::sqrt(2.0f * potentialHeight * gravityMagnitude));
}

void KeepSwingMachinery::SwingStep() {
    engine::Rigidbody* body = swingRigidbody.Get();
    engine::Transform* target = swingTarget.Get();
    if (!body || !target) return;
    const float m = std::max(body->mass, 0.0001f);
    const glm::vec3 velocity = body->velocity();
    const float v = glm::length(velocity);
    const float pe = m * gravityMagnitude * (target->position().y - _initialHeight);
    const float e = 0.5f * m * v * v + pe;
    // Almost no energy means the weight rests at its lowest point, where it has no direction of
    // travel to reinforce, so it gets the full starting speed.
    if (e < 0.0001f) {
        AddOriginVelocity();
        return;
    }
    // Surplus energy, for example after a hit, is left alone; this step only adds.
    if (_fullEnergy - e <= 0.0f) return;
    // The speed that would give back the full energy at this height (none above the top).
    float c = std::sqrt(std::max(2.0f * (_fullEnergy - pe) / m, 0.0f));
    // Pushes along the current direction of travel, so the force speeds the weight up on both
    // halves of the swing.
    float s = glm::dot(velocity, initialDirection) >= 0.0f ? 1.0f : -1.0f;
    float dt = engine::Time::fixedDeltaTime;
    if (dt <= 0.0f) return;
    // Dividing by dt turns a speed change into a force. With mass 1, c = 4.43, v = 3.43 and dt =
    // 0.02 the force is 1, which adds 0.02 in one step, 2% of the missing 1.
    body->AddForce(initialDirection * m * (c - v) * kMakeUpShare / dt * s);
}

void KeepSwingMachinery::Activate() {
    UniversalMachinery::Activate();
    AddOriginVelocity();
}

void KeepSwingMachinery::ResetAsync() {
    if (engine::Rigidbody* body = swingRigidbody.Get()) {
        body->SetVelocity(glm::vec3(0.0f));
        body->SetAngularVelocity(glm::vec3(0.0f));
    }
    UniversalMachinery::ResetAsync();
}

}  // namespace game
