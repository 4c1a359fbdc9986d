// The angle between two orientations, in degrees (0..180), as the gates and turning targets
// measure how far they still have to go.
#pragma once

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

namespace game {

inline float QuaternionAngle(const glm::quat& a, const glm::quat& b) {
    float d = std::min(std::fabs(glm::dot(a, b)), 1.0f);
    return glm::degrees(2.0f * std::acos(d));
}

}  // namespace game
