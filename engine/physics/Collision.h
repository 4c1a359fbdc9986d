// What a solid collision event carries. Seen from the receiving side ("this"): `collider`,
// `rigidbody` and `gameObject` are the OTHER side's; every contact normal points from the other
// collider toward this one (a ball landing on the floor gets normals pointing up); the relative
// velocity is the other body's velocity minus this body's, both as they were before the step that
// made the contact (a falling ball hitting the floor gets an upward relative velocity).
// A Collision handed to an event handler is valid during that call only: copy what you keep.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    glm::vec3 point{0.0f};    // midway between the two surfaces
    glm::vec3 normal{0.0f};   // unit, from the other collider toward this one
    float separation = 0.0f;  // distance between the surfaces; negative when they overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    Collider* collider = nullptr;      // the other collider
    Rigidbody* rigidbody = nullptr;    // the other collider's body, or null for a static collider
    GameObject* gameObject = nullptr;  // the other collider's object
    Transform* transform = nullptr;    // the other collider's transform
    glm::vec3 relativeVelocity{0.0f};
    glm::vec3 impulse{0.0f};  // total impulse the solver applied on this side during the step
    std::vector<ContactPoint> contacts;

    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int index) const { return contacts[static_cast<std::size_t>(index)]; }
};

}  // namespace engine
