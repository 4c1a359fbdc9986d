// FirearmMath: the rotations guns need, each with a defined answer where the plain formula has none
// (a direction of zero length, a direction parallel to the up axis it is measured against).
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace game::FirearmMath {

// Below this squared length a direction is taken for none.
inline constexpr float kNearZero = 0.00001f;

bool NearZero(const glm::vec3& v);
// The shortest rotation turning world up onto `direction`; straight down turns half a turn about
// world x, so a shot fired downwards has a defined attitude. Identity for a zero direction.
glm::quat RotationFromUp(const glm::vec3& direction);
// The rotation whose forward is `forward` and whose up is as near `up` as it can be; when the two
// are parallel the world forward (or right) axis stands in for `up`. Identity for a zero forward.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0.0f, 1.0f, 0.0f));
// `from` turned towards `to` by at most `maxDegrees`.
glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees);
// The angle between two rotations, degrees.
float Angle(const glm::quat& a, const glm::quat& b);

}  // namespace game::FirearmMath
