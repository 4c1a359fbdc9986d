/*
 * Measures a driver's motion as differences between successive poses. Activate checks the setup
 * and stores a first reading, and each Sample compares the present pose with the stored one, then
 * replaces it. lastDirection holds a position when sampleMoving is set and a direction otherwise,
 * so a change of mode needs a new Activate. Since a reading is used up by the call, one sampler
 * can feed only one consumer.
 */
#include "game/mechanisms/gears/RotateSampler.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "game/mechanisms/forces/MathfHelper.h"

namespace game {

ENGINE_RECORD(RotateSampler) {
    type.Field("sampleMoving", &RotateSampler::sampleMoving);
    type.Field("axis", &RotateSampler::axis);
    type.Field("connectedBody", &RotateSampler::connectedBody);
}

bool RotateSampler::Activate(const std::string& owner) {
    engine::Transform* driver = connectedBody.Get();
    _valid = driver && MathfHelper::TryNormalize(axis, typicalAxis);
    if (!_valid) {
        if (!_logged)
            engine::Log::Warning("RotateSampler",
                                 owner + (driver ? ": the sampler's axis has no direction; nothing turns"
                                                 : ": the sampler has no driver; nothing turns"));
        _logged = true;
        return false;
    }
    if (sampleMoving) {
        lastDirection = driver->localPosition();
        return true;
    }
    // The world basis vector least aligned with the axis, x winning ties, then y.
    float dx = std::fabs(typicalAxis.x), dy = std::fabs(typicalAxis.y), dz = std::fabs(typicalAxis.z);
    glm::vec3 reference;
    if (dx <= dy && dx <= dz)
        reference = {1.0f, 0.0f, 0.0f};
    else if (dx >= dy && dy <= dz)
        reference = {0.0f, 1.0f, 0.0f};
    else
        reference = {0.0f, 0.0f, 1.0f};
    // Choosing the least aligned basis vector keeps the cross product well away from zero length.
    // For the axis (0, 1, 0) the reference is x, and x cross y gives the detect axis (0, 0, 1).
    _detectAxis = glm::normalize(glm::cross(reference, typicalAxis));
    lastDirection = driver->localRotation() * _detectAxis;
    return true;
}

float RotateSampler::Sample() {
    engine::Transform* driver = connectedBody.Get();
    if (!_valid || !driver) return 0.0f;
    if (sampleMoving) {
        glm::vec3 p = driver->localPosition();
        // The axis has unit length, so this is the signed distance along it; sideways motion adds
        // nothing.
        float moved = glm::dot(typicalAxis, p - lastDirection);
        lastDirection = p;
        return moved;
    }
    glm::vec3 d = driver->localRotation() * _detectAxis;
    // Rounding can push the dot product slightly past 1, where acos would return NaN.
    float cosine = std::clamp(glm::dot(glm::normalize(lastDirection), glm::normalize(d)), -1.0f, 1.0f);
    float degrees = glm::degrees(std::acos(cosine));
    // acos gives only 0 to 180, so the cross product supplies the sign. A step beyond half a turn
    // reads as the shorter way round: 200 degrees come back as -160.
    if (glm::dot(glm::cross(lastDirection, d), typicalAxis) < 0.0f) degrees = -degrees;
    lastDirection = d;
    return degrees;
}

}  // namespace game
