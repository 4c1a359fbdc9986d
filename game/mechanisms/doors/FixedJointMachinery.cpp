/*
 * Glues a body to connectedBody by adding a FixedJoint to the body that enters the trigger.
 * _jointTarget remembers that body and blocks others until ReleaseTarget, which reset, clear and
 * destroy all run.
 */
#include "game/mechanisms/doors/FixedJointMachinery.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Joints.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeBuilder.h"

namespace game {

ENGINE_REGISTER(FixedJointMachinery, BaseMachinery) {
    type.Field("connectedBody", &FixedJointMachinery::connectedBody);
}

void FixedJointMachinery::OnInit(PartManager* mgr, PartEntity* pe) {
    BaseMachinery::OnInit(mgr, pe);
    if (!connectedBody.Get()) connectedBody = gameObject()->GetComponent<engine::Rigidbody>();
}

void FixedJointMachinery::OnTriggerEnter(engine::Collider* other) {
    if (_jointTarget.Get() || !connectedBody.Get() || !other) return;
    engine::Rigidbody* body = other->attachedRigidbody();
    // The mechanism's own body may enter the volume too, and it must not be joined to itself.
    if (!body || body == connectedBody.Get()) return;
    _jointTarget = body;
    // An earlier joint goes first, so that ReleaseTarget, which looks up a single FixedJoint,
    // finds the one added here.
    if (auto* old = body->gameObject()->GetComponent<engine::FixedJoint>()) engine::DestroyImmediate(old);
    body->gameObject()->AddComponent<engine::FixedJoint>()->connectedBody = connectedBody;
}

void FixedJointMachinery::ReleaseTarget() {
    if (engine::Rigidbody* body = _jointTarget.Get())
        if (auto* joint = body->gameObject()->GetComponent<engine::FixedJoint>())
            engine::DestroyImmediate(joint);
    _jointTarget = nullptr;
}

void FixedJointMachinery::ResetAsync() {
    ReleaseTarget();
    BaseMachinery::ResetAsync();
}

void FixedJointMachinery::Clear() {
    ReleaseTarget();
    BaseMachinery::Clear();
}

void FixedJointMachinery::OnDestroy() {
    ReleaseTarget();
    BaseMachinery::OnDestroy();
}

}  // namespace game
