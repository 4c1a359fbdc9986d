/*
 * Turns an object smoothly to face the way a referenced body moves, using only the horizontal part
 * of its velocity. Each physics step picks a target heading, blends the current one towards it and
 * notes whether the body is spinning, which the next step uses.
 */
#include "game/stage/RemainBallStanding.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"

namespace game {

ENGINE_REGISTER(RemainBallStanding, engine::Behaviour) {
    type.Field("rotateInteria", &RemainBallStanding::rotateInteria);
    type.Field("referenceRB", &RemainBallStanding::referenceRB);
}

void RemainBallStanding::Start() {
    if (auto* rb = referenceRB.Get()) {
        currentVelocityAngle = rb->rotation();
        targetVelocityAngle = currentVelocityAngle;
    }
}

void RemainBallStanding::FixedUpdate() {
    engine::Rigidbody* rb = referenceRB.Get();
    if (!rb) return;
    glm::vec3 v = rb->velocity();
    v.y = 0.0f;
    // Below this speed the direction is mostly noise, so the last target is kept. Motion along +z
    // gives yaw 0, along +x yaw 90.
    if (glm::length(v) > 0.0001f)
        targetVelocityAngle = engine::QuatFromEuler(glm::vec3(0.0f, std::atan2(v.x, v.z) * 57.29578f, 0.0f));
    if (lastStoped) {
        // The absolute value is needed because q and -q are the same rotation, and fmin keeps
        // rounding from pushing acos out of its range. From yaw 0 to a target of 170 the angle is
        // 170, so the target becomes 350 and the object turns just 10 degrees.
        float dot = std::fabs(glm::dot(currentVelocityAngle, targetVelocityAngle));
        float angle = 2.0f * std::acos(std::fmin(1.0f, dot)) * 57.29578f;
        // A body that starts moving backwards is faced the other way rather than turned round.
        if (angle > 90.0f)
            targetVelocityAngle = engine::QuatFromEuler(glm::vec3(0.0f, 180.0f, 0.0f)) * targetVelocityAngle;
    }
    // The factor is applied per physics step: 0.1 covers a tenth of the remaining angle each time.
    currentVelocityAngle = glm::slerp(currentVelocityAngle, targetVelocityAngle, rotateInteria);
    transform()->SetRotation(currentVelocityAngle);
    lastStoped = glm::length(rb->angularVelocity()) <= 0.001f;
}

}  // namespace game
