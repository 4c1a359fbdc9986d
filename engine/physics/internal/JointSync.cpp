// Joints turned into Bullet constraints between the bodies as they are in the simulation.
#include "engine/core/Log.h"
#include "engine/physics/Joints.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/WorldImpl.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine::physics_detail {

// Drops the constraints and makes them anew from the bodies' present poses, but reuses a joint's
// stored frames while framesSet holds and it still links to the same body. A rebuild after the
// bodies have drifted apart therefore pulls them back instead of taking the drift as the new rest
// pose.
void WorldImpl::BuildJoints() {
    if (!jointsDirty) return;
    jointsDirty = false;
    RemoveJointConstraints();
    for (auto& jr : joints) {
        Joint* joint = jr->joint;
        if (!joint) continue;
        // Stored before the skips below, because Push compares it with connectedBody's id: a joint
        // skipped here would otherwise mark the joints dirty again on the next push.
        jr->builtConnected = joint->connectedBody.Id();
        BodyRecord* a = BodyOf(joint->gameObject());
        if (!a || !a->body) {
            Log::WarningF("Physics", "joint on {} has no rigid body on its object: it does nothing",
                          joint->name());
            continue;
        }
        // Stays null when connectedBody yields no body. The joint then ties its body to Bullet's
        // shared fixed body with an identity pose, so frameB is in world space.
        BodyRecord* bRec = nullptr;
        if (Rigidbody* other = joint->connectedBody.Get()) {
            bRec = other->_record;
            if (!bRec || !bRec->body) continue;  // its body is not in the simulation now
            if (bRec == a) continue;
        }
        btRigidBody& bodyA = *a->body;
        btRigidBody& bodyB = bRec ? *bRec->body : btTypedConstraint::getFixedBody();
        btTransform poseA = bodyA.getWorldTransform();
        btTransform poseB = bRec ? bodyB.getWorldTransform() : btTransform::getIdentity();
        std::uint64_t key = bRec ? bRec->order : 0;
        auto* hinge = dynamic_cast<HingeJoint*>(joint);
        if (!jr->framesSet || jr->connectedKey != key) {
            const Transform* t = joint->transform();
            btVector3 anchorWorld = ToBt(t->TransformPoint(joint->anchor));
            btMatrix3x3 basis = btMatrix3x3::getIdentity();
            if (hinge) {
                glm::vec3 axisWorld = t->TransformDirection(hinge->axis);
                // Normalizing a zero axis would give NaN, so such a hinge turns about world X.
                if (glm::length(axisWorld) < 1e-6f) axisWorld = glm::vec3(1, 0, 0);
                // The transpose of a rotation is its inverse, so this brings the world axis into
                // body A's space: with A turned 90 degrees about Z, world (0, 1, 0) becomes (1, 0,
                // 0).
                btVector3 axis = poseA.getBasis().transpose() * ToBt(glm::normalize(axisWorld));
                btVector3 p, q;
                btPlaneSpace1(axis, p, q);
                // Bullet's hinge turns about the Z column of its frames.
                basis = btMatrix3x3(p.x(), q.x(), axis.x(), p.y(), q.y(), axis.y(), p.z(), q.z(), axis.z());
            }
            jr->frameA = btTransform(basis, poseA.inverse() * anchorWorld);
            // Chosen so that both frames meet in the world at this moment and the joint starts
            // without error. Without rotations, A at x = 2, B at x = 10 and an anchor at x = 3
            // give frame origins 1 and -7, both landing on 3.
            jr->frameB = poseB.inverse() * poseA * jr->frameA;
            jr->framesSet = true;
            jr->connectedKey = key;
        }
        if (hinge) {
            auto c = std::make_unique<btHingeConstraint>(bodyA, bodyB, jr->frameA, jr->frameB);
            if (hinge->useLimits)
                c->setLimit(glm::radians(hinge->limits.min), glm::radians(hinge->limits.max));
            jr->constraint = std::move(c);
        } else {
            jr->constraint = std::make_unique<btFixedConstraint>(bodyA, bodyB, jr->frameA, jr->frameB);
        }
        // The flag turns off collisions between the two linked bodies, which often overlap at the
        // anchor.
        world->addConstraint(jr->constraint.get(), true);
        // A sleeping body would not answer to the new constraint until something else woke it.
        bodyA.activate(true);
        if (bRec) bodyB.activate(true);
    }
}

}  // namespace engine::physics_detail
