/*
 * Small stateless helpers, with the vector clamp built on the scalar one.
 */
#include "game/mechanisms/forces/MathfHelper.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace game {

float MathfHelper::AutoClamp(float value, float left, float right) {
    // std::clamp is undefined when its lower bound exceeds the upper one, so the bounds are sorted
    // first: AutoClamp(7, 5, 0) gives 5.
    return std::clamp(value, std::min(left, right), std::max(left, right));
}

glm::vec3 MathfHelper::Vector3Clamp(const glm::vec3& value, const glm::vec3& left, const glm::vec3& right) {
    return {AutoClamp(value.x, left.x, right.x), AutoClamp(value.y, left.y, right.y),
            AutoClamp(value.z, left.z, right.z)};
}

glm::vec3 MathfHelper::Vector3Multiple(const glm::vec3& left, const glm::vec3& right) {
    return left * right;
}

bool MathfHelper::TryNormalize(const glm::vec3& value, glm::vec3& out) {
    float length = glm::length(value);
    // A finite vector so large that its squared length overflows to infinity is refused as well.
    if (!std::isfinite(length) || length < 1e-6f) return false;
    out = value / length;
    return true;
}

}  // namespace game
