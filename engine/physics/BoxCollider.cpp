/*
 * Registers the box's fields by name and packs their current values into a ColliderShape, leaving
 * the other kinds' fields at their defaults.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/scene/TypeBuilder.h"

namespace engine {

ENGINE_REGISTER(BoxCollider, Collider) {
    type.Field("center", &BoxCollider::center);
    type.Field("size", &BoxCollider::size);
}

ColliderShape BoxCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Box;
    s.center = center;
    s.size = size;
    return s;
}

}  // namespace engine
