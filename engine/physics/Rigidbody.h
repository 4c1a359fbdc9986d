// Rigidbody: makes its object (and the colliders on it and below it) move under physics.
// The template fields are read by the physics world at every step, so writing them at any time is
// safe: a change reaches the simulation at the next step (a kinematic switch asked for inside a
// physics event too). Velocities and forces likewise wait for the next step.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"

namespace engine {

namespace physics_detail {
struct WorldImpl;
struct BodyRecord;
}  // namespace physics_detail

class Rigidbody final : public Component {
    ENGINE_COMPONENT(Rigidbody)
public:
    ~Rigidbody() override;

    // Template fields.
    float mass = 1.0f;          // kg; values at or below zero count as 0.0001
    float drag = 0.0f;          // each step v <- v / (1 + drag * dt)
    float angularDrag = 0.05f;  // each step w <- w / (1 + angularDrag * dt)
    bool useGravity = true;
    bool isKinematic = false;  // moved only by its transform and MovePosition/MoveRotation
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;

    // Velocities in world space, as of the last step (or as set since).
    glm::vec3 velocity() const { return _velocity; }
    void SetVelocity(const glm::vec3& v);
    glm::vec3 angularVelocity() const { return _angularVelocity; }  // radians per second
    void SetAngularVelocity(const glm::vec3& w);

    // Forces, applied at the next step (ignored by kinematic bodies). Each wakes the body.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    // A force at a world point: the force on the body plus the torque about its centre.
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& position,
                            ForceMode mode = ForceMode::Force);

    // Moves a kinematic body to a world placement during the next step, with the velocity that the
    // move takes, so that bodies resting on it are carried. The transform follows after the step.
    // On a dynamic body the move is a teleport that keeps the velocity.
    void MovePosition(const glm::vec3& position);
    void MoveRotation(const glm::quat& rotation);

    // World placement of the body: its transform's, or the pending move's.
    glm::vec3 position() const;
    glm::quat rotation() const;
    // The body's centre of mass is its object's origin.
    glm::vec3 worldCenterOfMass() const { return position(); }

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend struct physics_detail::BodyRecord;
    friend struct physics_detail::WorldImpl;
    physics_detail::BodyRecord* _record = nullptr;
    glm::vec3 _velocity{0.0f};
    glm::vec3 _angularVelocity{0.0f};
    bool _setVelocity = false;
    bool _setAngularVelocity = false;
    // Pending velocity changes by kind of force (summed until the next step).
    glm::vec3 _force{0.0f}, _acceleration{0.0f}, _impulse{0.0f}, _velocityChange{0.0f};
    glm::vec3 _torque{0.0f}, _angularAcceleration{0.0f}, _angularImpulse{0.0f}, _angularVelocityChange{0.0f};
    bool _hasForces = false;
    bool _hasMovePosition = false, _hasMoveRotation = false;
    glm::vec3 _movePosition{0.0f};
    glm::quat _moveRotation{1.0f, 0.0f, 0.0f, 0.0f};
    enum class SleepRequest { None, Sleep, Wake } _sleepRequest = SleepRequest::None;
    bool _sleeping = false;
};

}  // namespace engine
