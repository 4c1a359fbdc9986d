// MathfHelper: the small vector operations mechanisms share (clamps between two corners given in any
// order, component-wise products, and a normalisation that refuses zero vectors).
#pragma once

#include <glm/vec3.hpp>

namespace game {

class MathfHelper {
public:
    // `value` clamped between the smaller and the larger of `left` and `right`.
    static float AutoClamp(float value, float left, float right);
    // AutoClamp on each coordinate: inside the box whose corners are `left` and `right`.
    static glm::vec3 Vector3Clamp(const glm::vec3& value, const glm::vec3& left, const glm::vec3& right);
    static glm::vec3 Vector3Multiple(const glm::vec3& left, const glm::vec3& right);
    // The unit vector along `value`; false (and `out` untouched) when it is too short to have a
    // direction or not finite, so that no NaN is made from template data.
    static bool TryNormalize(const glm::vec3& value, glm::vec3& out);
};

}  // namespace game
