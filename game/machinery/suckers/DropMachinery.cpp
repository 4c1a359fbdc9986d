/*
 * Dips a plate and lets it fall once the current ball enters its trigger. Fall hands the plate to
 * physics by clearing isKinematic; Activate and ResetAsync set it again. onceTimer serves both the
 * deaf second after OnEnable and the wait before the fall, and while it is set OnTriggerEnter
 * ignores entries, so a second landing cannot restart the wait.
 */
#include "game/machinery/suckers/DropMachinery.h"

#include "engine/anim/Tweens.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "game/ball/BallEntity.h"
#include "game/play/IStagePlay.h"

namespace game {

ENGINE_REGISTER(DropMachinery, UniversalMachinery) {
    type.Field("delayTime", &DropMachinery::delayTime);
    type.Field("disableBounce", &DropMachinery::disableBounce);
}

namespace {
constexpr float kDipSeconds = 0.2f;
constexpr float kDipDepth = 0.1f;
constexpr float kDeafAfterEnable = 1.0f;
}  // namespace

void DropMachinery::OnInit(PartManager* mgr, PartEntity* pe) {
    UniversalMachinery::OnInit(mgr, pe);
    if (engine::GameObject* instance = machineryInstance.Get()) {
        targetTS = instance->transform();
        targetRB = instance->GetComponent<engine::Rigidbody>();
        targetPosY = instance->transform()->localPosition().y;
    }
    // A plate at local y 2 dips to 1.9.
    offsetY = targetPosY - kDipDepth;
}

void DropMachinery::SetOwnCollider(bool on) {
    if (engine::Collider* c = gameObject()->GetComponent<engine::Collider>()) c->SetEnabled(on);
}

void DropMachinery::StopTimer() {
    if (onceTimer) onceTimer->Stop();
    onceTimer.reset();
}

void DropMachinery::OnEnable() {
    // Freshly shown plates ignore the ball for a moment (a ball resting on one does not drop it).
    SetOwnCollider(false);
    StopTimer();
    onceTimer = Once(kDeafAfterEnable, [this] {
        // The handle must be emptied here, since OnTriggerEnter takes a set handle as a reason to
        // ignore the ball.
        onceTimer.reset();
        SetOwnCollider(true);
    });
}

void DropMachinery::Activate() {
    if (engine::Rigidbody* rb = targetRB.Get()) rb->isKinematic = true;
    _fallen = false;
    SetOwnCollider(true);
    UniversalMachinery::Activate();
}

void DropMachinery::OnTriggerEnter(engine::Collider* other) {
    if (!entity() || onceTimer || _fallen || !other || !IStagePlay::HasInstance()) return;
    BallEntity* ball = IStagePlay::inst().currentBall();
    if (!ball || other->gameObject() != ball->gameObject()) return;
    if (disableBounce) {
        if (delayTime <= 0.0f) {
            Fall();
            return;
        }
        onceTimer = Once(delayTime, [this] { Fall(); });
        return;
    }
    if (engine::Transform* t = targetTS.Get()) {
        dip = OwnTween(engine::Tweens::LocalMoveY(t, offsetY, kDipSeconds).OnComplete(Bound([this] {
            if (engine::Transform* plate = targetTS.Get())
                dip = OwnTween(engine::Tweens::LocalMoveY(plate, targetPosY, kDipSeconds));
        })));
    }
    // The fall waits until the plate has dipped and come back: with the default delayTime that is
    // 1 + 2 * 0.2 = 1.4 seconds after the entry.
    onceTimer = Once(delayTime + 2.0f * kDipSeconds, [this] { Fall(); });
}

void DropMachinery::Fall() {
    onceTimer.reset();
    _fallen = true;
    if (engine::Rigidbody* rb = targetRB.Get()) rb->isKinematic = false;
    SetOwnCollider(false);
}

void DropMachinery::ResetAsync() {
    // The dip and the timer are stopped before the body is frozen, or a pending Fall could free it
    // again after the reset.
    dip.Kill();
    StopTimer();
    _fallen = false;
    if (engine::Rigidbody* rb = targetRB.Get()) {
        rb->isKinematic = true;
        // Without this the plate would keep the speed of its fall for the next drop.
        rb->SetVelocity(glm::vec3(0.0f));
        rb->SetAngularVelocity(glm::vec3(0.0f));
    }
    UniversalMachinery::ResetAsync();
}

void DropMachinery::Clear() {
    // Cancels whichever wait is pending, the fall or the switching on of the collider.
    StopTimer();
    UniversalMachinery::Clear();
}

}  // namespace game
