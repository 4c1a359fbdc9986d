/*
 * Sets the angular velocity of bodies staying in the trigger instead of adding to it, so the spin
 * holds a steady rate rather than building up with time, and borrows the wind sound from
 * FanMachinery on activation.
 */
#include "game/mechanisms/forces/FanForOtherMachinery.h"

#include <glm/geometric.hpp>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "game/mechanisms/forces/FanMachinery.h"

namespace game {

ENGINE_REGISTER(FanForOtherMachinery, UniversalMachinery) {
    type.Field("VelocityScale", &FanForOtherMachinery::VelocityScale);
    type.Field("RotateAxis", &FanForOtherMachinery::RotateAxis);
}

void FanForOtherMachinery::Activate() {
    UniversalMachinery::Activate();
    FanMachinery::PlayWindSound(transform());
}

void FanForOtherMachinery::OnTriggerStay(engine::Collider* other) {
    if (!other) return;
    engine::Rigidbody* body = other->gameObject()->GetComponent<engine::Rigidbody>();
    if (!body) return;
    engine::Transform* t = other->transform();
    glm::vec3 axis = t->TransformDirection(RotateAxis);
    // The sign of the dot product tells which side of the fan's origin the body is on; a body
    // exactly level with it gives 0 and counts as behind.
    if (glm::dot(t->position() - transform()->position(), transform()->forward()) <= 0.0f) axis = -axis;
    body->SetAngularVelocity(axis * VelocityScale);
}

}  // namespace game
