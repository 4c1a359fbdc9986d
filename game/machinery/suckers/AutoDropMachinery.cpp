/*
 * Holds a target still until the player enters, then starts two things side by side: a tween that
 * dips it and brings it back, and a timer that hands its body over to physics. Initialisation
 * finds or adds that body and notes the resting pose, activation works out the dip's heights, and
 * a reset cancels both and restores the pose. fallTimer covers the wait and _dropped the time
 * after it, so a further entry starts nothing until a reset.
 */
#include "game/machinery/suckers/AutoDropMachinery.h"

#include "engine/anim/Tweens.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "game/machinery/framework/MachineryDefine.h"

namespace game {

ENGINE_REGISTER(AutoDropMachinery, BaseMachinery) {
    type.Field("targetTS", &AutoDropMachinery::targetTS);
}

namespace {
constexpr float kDipSeconds = 0.2f;
constexpr float kDipDepth = 0.1f;
constexpr float kFallAfter = 1.0f;
}  // namespace

void AutoDropMachinery::OnInit(PartManager* mgr, PartEntity* pe) {
    BaseMachinery::OnInit(mgr, pe);
    engine::Transform* t = targetTS.Get();
    if (!t) return;
    engine::Rigidbody* rb = t->gameObject()->GetComponent<engine::Rigidbody>();
    if (!rb) rb = t->gameObject()->AddComponent<engine::Rigidbody>();
    rb->isKinematic = true;
    targetRB = rb;
    foundPosition = t->localPosition();
    foundRotation = t->localRotation();
}

void AutoDropMachinery::SetOwnCollider(bool on) {
    if (auto* c = gameObject()->GetComponent<engine::BoxCollider>()) c->SetEnabled(on);
}

void AutoDropMachinery::Activate() {
    if (engine::Transform* t = targetTS.Get()) {
        targetPosY = t->localPosition().y;
        // A target at height 2.0 dips to 1.9 and comes back to 2.0.
        offsetY = targetPosY - kDipDepth;
    }
    if (engine::Rigidbody* rb = targetRB.Get()) rb->isKinematic = true;
    BaseMachinery::Activate();
    SetOwnCollider(true);
}

void AutoDropMachinery::CheckMachineryValid(MachineryReport& report) {
    if (!targetTS) report.Problem("targetTS", "is not set: nothing drops");
    if (!gameObject()->GetComponent<engine::BoxCollider>())
        report.Problem("", "has no box collider for the player to enter");
}

void AutoDropMachinery::OnTriggerEnter(engine::Collider* other) {
    engine::Transform* t = targetTS.Get();
    if (!entity() || !t || _dropped || fallTimer || !MachineryTests::IsPlayer(other)) return;
    // The upward half takes over the same handle, so a reset kills whichever half is running. Both
    // halves take 0.4 seconds together and are due to end before the fall at 1.0, so tween and
    // physics do not move the target at once.
    dip = OwnTween(engine::Tweens::LocalMoveY(t, offsetY, kDipSeconds).OnComplete(Bound([this] {
        if (engine::Transform* target = targetTS.Get())
            dip = OwnTween(engine::Tweens::LocalMoveY(target, targetPosY, kDipSeconds));
    })));
    fallTimer = Once(kFallAfter, [this] {
        fallTimer.reset();
        _dropped = true;
        if (engine::Rigidbody* rb = targetRB.Get()) rb->isKinematic = false;
        SetOwnCollider(false);
    });
}

void AutoDropMachinery::ResetAsync() {
    // Tween and timer are stopped before the pose is restored below; left running, they could move
    // the target or release it again.
    dip.Kill();
    if (fallTimer) fallTimer->Stop();
    fallTimer.reset();
    _dropped = false;
    BaseMachinery::ResetAsync();
    // Back where it stood and held there, so that a retry finds the way it fell from.
    if (engine::Transform* t = targetTS.Get()) {
        if (engine::Rigidbody* rb = targetRB.Get()) {
            rb->isKinematic = true;
            // Clears the speed gained in the fall, so that the next drop starts from rest.
            rb->SetVelocity(glm::vec3(0.0f));
            rb->SetAngularVelocity(glm::vec3(0.0f));
        }
        t->SetLocalPositionAndRotation(foundPosition, foundRotation);
    }
}

}  // namespace game
