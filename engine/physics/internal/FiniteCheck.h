// The guard on values written into Bullet: a single NaN or infinity in a position, rotation,
// velocity, force or scale silently poisons the whole world (broadphase, solver, every body it
// touches), so such a value is refused where it enters, with one log line naming the object.
#pragma once

#include <cmath>
#include <string_view>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace engine::physics_detail {

inline bool IsFinite(float v) {
    return std::isfinite(v);
}
inline bool IsFinite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
inline bool IsFinite(const glm::quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// The world position and rotation of `t` (what a body is placed by), both finite.
bool IsFinitePose(const Transform& t);
// The pose and the world scale (what a collider is built and placed by), all finite.
bool IsFinitePlacement(const Transform& t);

// The one line that says what was refused: "refused a non-finite <what> on '<object>'".
void LogRefused(const GameObject* object, std::string_view what);

// Checks `value` for the object; logs and answers false when it is not finite.
template <typename T>
bool AcceptFinite(const GameObject* object, std::string_view what, const T& value) {
    if (IsFinite(value)) return true;
    LogRefused(object, what);
    return false;
}

}  // namespace engine::physics_detail
