/*
 * Registers the joint types' fields and ties a joint's life to the physics world: enabling adds
 * it, disabling removes it.
 */
#include "engine/physics/Joints.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/TypeBuilder.h"

namespace engine {

ENGINE_RECORD(JointLimits) {
    type.Field("min", &JointLimits::min);
    type.Field("max", &JointLimits::max);
}

ENGINE_REGISTER(Joint, Component) {
    type.Field("connectedBody", &Joint::connectedBody);
    type.Field("anchor", &Joint::anchor);
}

ENGINE_REGISTER(FixedJoint, Joint) {}

ENGINE_REGISTER(HingeJoint, Joint) {
    type.Field("axis", &HingeJoint::axis);
    type.Field("useLimits", &HingeJoint::useLimits);
    type.Field("limits", &HingeJoint::limits);
}

// Covers a joint destroyed while the world still holds a record for it, which would otherwise
// point at a dead object.
Joint::~Joint() {
    if (_record) PhysicsWorld::Get().Remove(this);
}

void Joint::OnEnable() {
    PhysicsWorld::Get().Add(this);
}
void Joint::OnDisable() {
    PhysicsWorld::Get().Remove(this);
}

}  // namespace engine
