/*
 * Rotation helpers in which degenerate input is caught before the division, normalization or arc
 * cosine that would turn it into NaN.
 */
#include "game/mechanisms/firearms/FirearmMath.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace game::FirearmMath {

bool NearZero(const glm::vec3& v) {
    // Compares squared lengths, so the limit is a length of about 0.003.
    return glm::dot(v, v) < kNearZero;
}

glm::quat RotationFromUp(const glm::vec3& direction) {
    const float len = glm::length(direction);
    // Written as a negation so that a NaN length is caught too.
    if (!(len > 0.0f) || !std::isfinite(len)) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::vec3 to = direction / len;
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    const float c = glm::dot(up, to);
    if (c < -0.9999f) return glm::angleAxis(glm::pi<float>(), glm::vec3(1.0f, 0.0f, 0.0f));
    const glm::vec3 axis = glm::cross(up, to);
    // This is twice the cosine of half the angle. For a quarter turn c is 0, s is 1.414 and w is
    // 0.707. Near c = -1 it nears zero, hence the case above.
    const float s = std::sqrt((1.0f + c) * 2.0f);
    return glm::normalize(glm::quat(s * 0.5f, axis.x / s, axis.y / s, axis.z / s));
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    const float len = glm::length(forward);
    if (!(len > 0.0f) || !std::isfinite(len)) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::vec3 f = forward / len;
    glm::vec3 u = up;
    if (glm::length(glm::cross(f, u)) < 0.001f) u = glm::vec3(0.0f, 0.0f, 1.0f);
    if (glm::length(glm::cross(f, u)) < 0.001f) u = glm::vec3(1.0f, 0.0f, 0.0f);
    const glm::vec3 r = glm::normalize(glm::cross(u, f));
    const glm::vec3 realUp = glm::cross(f, r);
    glm::mat3 basis(r, realUp, f);
    return glm::normalize(glm::quat_cast(basis));
}

float Angle(const glm::quat& a, const glm::quat& b) {
    // q and -q are the same rotation, hence the absolute value; the cap keeps rounding out of
    // acos's undefined range.
    const float d = std::min(std::fabs(glm::dot(a, b)), 1.0f);
    return glm::degrees(2.0f * std::acos(d));
}

glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle <= 0.0f || angle <= maxDegrees) return to;
    if (maxDegrees <= 0.0f) return from;
    // 90 degrees apart with a limit of 30 gives a third of the way.
    return glm::normalize(glm::slerp(from, to, maxDegrees / angle));
}

}  // namespace game::FirearmMath
