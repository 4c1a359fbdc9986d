/*
 * Registers the sphere's two fields and copies their current values, with no scale applied, into a
 * new ColliderShape on each Shape call.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/scene/TypeBuilder.h"

namespace engine {

ENGINE_REGISTER(SphereCollider, Collider) {
    type.Field("center", &SphereCollider::center);
    type.Field("radius", &SphereCollider::radius);
}

ColliderShape SphereCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

}  // namespace engine
