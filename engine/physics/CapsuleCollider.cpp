/*
 * Registers the capsule's fields by name and packs their current values into a ColliderShape.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/scene/TypeBuilder.h"

namespace engine {

ENGINE_REGISTER(CapsuleCollider, Collider) {
    type.Field("center", &CapsuleCollider::center);
    type.Field("radius", &CapsuleCollider::radius);
    type.Field("height", &CapsuleCollider::height);
    type.Field("direction", &CapsuleCollider::direction);
}

ColliderShape CapsuleCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Capsule;
    s.center = center;
    s.radius = radius;
    s.height = height;
    // The field can hold any integer, so it is clamped to a valid axis: -1 becomes 0 (X), 7
    // becomes 2 (Z).
    s.direction = direction < 0 ? 0 : (direction > 2 ? 2 : direction);
    return s;
}

}  // namespace engine
