// Collider: the base of the shapes that take part in physics. A collider belongs to the nearest
// Rigidbody on its object or above it (the body's shape is the compound of its colliders); one with
// no body above it is static. A trigger collider senses overlaps instead of colliding.
// Shape fields (center, size, radius, isTrigger, material...) may be written at any time: the
// physics world picks the change up at its next step, as it does the object's scale. A collider
// whose world scale has a zero axis stays out of the simulation until the scale is non-zero.
#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"

namespace engine {

class Rigidbody;
struct MeshData;

namespace physics_detail {
struct WorldImpl;
struct ColliderRecord;
}  // namespace physics_detail

// What the physics world builds a shape from, in the collider's own space before scaling.
struct ColliderShape {
    enum Kind { Box, Sphere, Capsule, Mesh } kind = Box;
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};            // Box
    float radius = 0.5f;             // Sphere, Capsule
    float height = 2.0f;             // Capsule, end to end
    int direction = 1;               // Capsule: 0 = X, 1 = Y, 2 = Z
    const MeshData* mesh = nullptr;  // Mesh
    bool convex = false;             // Mesh
    unsigned meshVersion = 0;        // Mesh: changes whenever the triangles change
    friend bool operator==(const ColliderShape&, const ColliderShape&) = default;
};

class Collider : public Behaviour {
    ENGINE_COMPONENT(Collider)
public:
    ~Collider() override;

    bool isTrigger = false;
    PhysicMaterial material;

    // The body this collider belongs to as of the last physics step, or null when static.
    Rigidbody* attachedRigidbody() const;
    // World-space bounds as of the last physics step (zero when it is not in the simulation).
    void GetBounds(glm::vec3& min, glm::vec3& max) const;

    virtual ColliderShape Shape() const = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider() = default;

private:
    friend class PhysicsWorld;
    friend struct physics_detail::ColliderRecord;
    friend struct physics_detail::WorldImpl;
    physics_detail::ColliderRecord* _record = nullptr;
};

}  // namespace engine
