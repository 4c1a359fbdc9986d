/*
 * Buffers what game code asks of a body until the physics world's next step. Setters and force
 * calls pass their input through AcceptFinite, then store it with a flag or add it to a sum;
 * nothing here touches Bullet. A set velocity or a pending move shows in the getters at once,
 * added forces do not. ReadBack later overwrites the velocities and the sleeping state with the
 * simulated ones.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/FiniteCheck.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"

namespace engine {

ENGINE_ENUM(ForceMode, {{"Force", 0}, {"Acceleration", 5}, {"Impulse", 1}, {"VelocityChange", 2}});
// The numbers must match the enum in PhysicsTypes.h. The combined names are the sums of their
// bits: FreezePosition is 2 + 4 + 8 = 14, FreezeRotation is 16 + 32 + 64 = 112.
ENGINE_ENUM(RigidbodyConstraints, {{"None", 0},
                                   {"FreezePositionX", 2},
                                   {"FreezePositionY", 4},
                                   {"FreezePositionZ", 8},
                                   {"FreezeRotationX", 16},
                                   {"FreezeRotationY", 32},
                                   {"FreezeRotationZ", 64},
                                   {"FreezePosition", 14},
                                   {"FreezeRotation", 112},
                                   {"FreezeAll", 126}});
ENGINE_ENUM(CollisionDetectionMode,
            {{"Discrete", 0}, {"Continuous", 1}, {"ContinuousDynamic", 2}, {"ContinuousSpeculative", 3}});

ENGINE_REGISTER(Rigidbody, Component) {
    type.Field("mass", &Rigidbody::mass);
    type.Field("drag", &Rigidbody::drag);
    type.Field("angularDrag", &Rigidbody::angularDrag);
    type.Field("useGravity", &Rigidbody::useGravity);
    type.Field("isKinematic", &Rigidbody::isKinematic);
    type.Field("constraints", &Rigidbody::constraints);
    type.Field("collisionDetectionMode", &Rigidbody::collisionDetectionMode);
}

Rigidbody::~Rigidbody() {
    // After OnDisable _record is already null. The test also avoids creating the world just for a
    // body that never joined it.
    if (_record) PhysicsWorld::Get().Remove(this);
}

void Rigidbody::OnEnable() {
    PhysicsWorld::Get().Add(this);
}
void Rigidbody::OnDisable() {
    PhysicsWorld::Get().Remove(this);
}

using physics_detail::AcceptFinite;

void Rigidbody::SetVelocity(const glm::vec3& v) {
    if (!AcceptFinite(gameObject(), "velocity", v)) return;
    _velocity = v;
    _setVelocity = true;
    if (v != glm::vec3(0.0f)) WakeUp();
}

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
    if (!AcceptFinite(gameObject(), "angular velocity", w)) return;
    _angularVelocity = w;
    _setAngularVelocity = true;
    if (w != glm::vec3(0.0f)) WakeUp();
}

void Rigidbody::AddForce(const glm::vec3& f, ForceMode mode) {
    if (!AcceptFinite(gameObject(), "force", f)) return;
    // One sum per mode, because mass and dt enter differently for each and are applied only at the
    // step. Two Force calls of 3 and 4 along x act as one of 7.
    switch (mode) {
        case ForceMode::Force:
            _force += f;
            break;
        case ForceMode::Acceleration:
            _acceleration += f;
            break;
        case ForceMode::Impulse:
            _impulse += f;
            break;
        case ForceMode::VelocityChange:
            _velocityChange += f;
            break;
    }
    _hasForces = true;
    WakeUp();
}

void Rigidbody::AddRelativeForce(const glm::vec3& f, ForceMode mode) {
    // rotation() gives the pending MoveRotation target if there is one, so the force is turned by
    // that and not by the current transform.
    AddForce(rotation() * f, mode);
}

void Rigidbody::AddTorque(const glm::vec3& t, ForceMode mode) {
    if (!AcceptFinite(gameObject(), "torque", t)) return;
    switch (mode) {
        case ForceMode::Force:
            _torque += t;
            break;
        case ForceMode::Acceleration:
            _angularAcceleration += t;
            break;
        case ForceMode::Impulse:
            _angularImpulse += t;
            break;
        case ForceMode::VelocityChange:
            _angularVelocityChange += t;
            break;
    }
    _hasForces = true;
    WakeUp();
}

void Rigidbody::AddRelativeTorque(const glm::vec3& t, ForceMode mode) {
    AddTorque(rotation() * t, mode);
}

void Rigidbody::AddForceAtPosition(const glm::vec3& f, const glm::vec3& p, ForceMode mode) {
    // Checked whole, so that a bad point does not leave half the push applied.
    if (!AcceptFinite(gameObject(), "force", f) || !AcceptFinite(gameObject(), "force position", p)) return;
    AddForce(f, mode);
    // Lever arm cross force: a push of (0, 10, 0) one unit along +x from the centre adds a torque
    // of (0, 0, 10); a push through the centre adds none.
    AddTorque(glm::cross(p - worldCenterOfMass(), f), mode);
}

void Rigidbody::MovePosition(const glm::vec3& p) {
    if (!AcceptFinite(gameObject(), "position", p)) return;
    _movePosition = p;
    _hasMovePosition = true;
}

void Rigidbody::MoveRotation(const glm::quat& r) {
    if (!AcceptFinite(gameObject(), "rotation", r)) return;
    _moveRotation = glm::normalize(r);
    _hasMoveRotation = true;
}

glm::vec3 Rigidbody::position() const {
    return _hasMovePosition ? _movePosition : transform()->position();
}
glm::quat Rigidbody::rotation() const {
    return _hasMoveRotation ? _moveRotation : transform()->rotation();
}

void Rigidbody::Sleep() {
    // The later of Sleep and WakeUp wins, so an accepted force added after this cancels the
    // request. _sleeping changes at once for IsSleeping, until a read-back replaces it with
    // Bullet's state.
    _sleepRequest = SleepRequest::Sleep;
    _sleeping = true;
}

void Rigidbody::WakeUp() {
    _sleepRequest = SleepRequest::Wake;
    _sleeping = false;
}

bool Rigidbody::IsSleeping() const {
    return _sleeping;
}

}  // namespace engine
