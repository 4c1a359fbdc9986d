/*
 * Lowers and raises a head that carries one body at a time. Opening lowers the head with its
 * trigger volume switched off; Lowered then lets go of what the last trip carried and switches the
 * volume on, so that Entered can grab a body and pull it to adsorbPos. Closing raises the head,
 * and a push drops the load early. The load lives in `hold`, while `drop` makes Entered pass over
 * one entry after a release at the bottom. OnInit must come first, since both moves are measured
 * from _targetY.
 */
#include "game/machinery/suckers/SuckerMachinery.h"

#include "engine/anim/Tweens.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "game/machinery/framework/MachineryMessages.h"
#include "game/machinery/framework/TriggerProxy.h"

namespace game {

ENGINE_REGISTER(SuckerMachinery, UniversalMachinery) {
    type.Field("targetTS", &SuckerMachinery::targetTS);
    type.Field("height", &SuckerMachinery::height);
    type.Field("adsorbPos", &SuckerMachinery::adsorbPos);
    type.Handler(MachineryMessages::ButtonMachineryOpen, &SuckerMachinery::ButtonMachineryOpen);
    type.Handler(MachineryMessages::ButtonMachineryClose, &SuckerMachinery::ButtonMachineryClose);
    type.Handler(MachineryMessages::ButtonMachineryPush, &SuckerMachinery::ButtonMachineryPush);
}

namespace {
constexpr float kLowerSeconds = 2.0f;
constexpr float kPullSeconds = 0.2f;
constexpr float kDownTolerance = 0.05f;
}  // namespace

void SuckerMachinery::OnInit(PartManager* mgr, PartEntity* pe) {
    UniversalMachinery::OnInit(mgr, pe);
    engine::Transform* head = targetTS.Get();
    if (!head) return;
    if (engine::Transform* volume = head->Find("TriggerProxy")) {
        TriggerProxy* proxy = volume->gameObject()->GetComponent<TriggerProxy>();
        if (!proxy) proxy = volume->gameObject()->AddComponent<TriggerProxy>();
        _tiggerProxy = proxy;
        BindProxy(proxy, [this](engine::Collider* c) { Entered(c); });
    }
    // The head must stand at its raised height here, because both ends of the travel come from
    // this reading. With the head at y = 3 and height = 1.2, _targetY is 1.8, and closing raises
    // the head to 1.8 + 1.2 = 3 again.
    _targetY = head->localPosition().y - height;
}

void SuckerMachinery::Activate() {
    if (TriggerProxy* proxy = _tiggerProxy.Get()) proxy->SetTiggerEnabled(true);
    UniversalMachinery::Activate();
}

void SuckerMachinery::CheckMachineryValid(MachineryReport& report) {
    if (!targetTS) {
        report.Problem("targetTS", "is not set: the sucker has no head");
        return;
    }
    if (!targetTS->Find("TriggerProxy")) report.Problem("targetTS", "the head has no child \"TriggerProxy\"");
    if (!adsorbPos) report.Problem("adsorbPos", "is not set");
}

void SuckerMachinery::StopTweens() {
    tweenerOpen.Kill();
    tweenerClose.Kill();
    tweenerAdsorb.Kill();
}

void SuckerMachinery::ButtonMachineryOpen() {
    engine::Transform* head = targetTS.Get();
    if (!head || !entity()) return;
    // Off during the descent, so that bodies the head passes on its way down are not reported;
    // Lowered turns it back on.
    if (TriggerProxy* proxy = _tiggerProxy.Get()) proxy->SetTiggerEnabled(false);
    tweenerOpen.Kill();
    tweenerOpen = OwnTween(
        engine::Tweens::LocalMoveY(head, _targetY, kLowerSeconds).OnComplete(Bound([this] { Lowered(); })));
}

void SuckerMachinery::Lowered() {
    if (hold.remembered()) {  // also one let go in the air: forgotten only now
        hold.Release(true);
        hold.Forget();
        tweenerAdsorb.Kill();
        drop = true;
    }
    if (TriggerProxy* proxy = _tiggerProxy.Get()) proxy->SetTiggerEnabled(true);
}

void SuckerMachinery::Entered(engine::Collider* other) {
    engine::Transform* head = targetTS.Get();
    // With _targetY = 1.8 a grab needs the head below y = 1.85, so a head further up takes nothing
    // even though its volume is on.
    if (head && !hold.remembered() && !drop && head->localPosition().y - _targetY < kDownTolerance) {
        if (engine::Rigidbody* rb = SuckerHold::FirstBody(other)) {
            hold.Grab(rb, head);
            if (!tweenerAdsorb.IsActive() && adsorbPos)
                tweenerAdsorb = OwnTween(
                    engine::Tweens::Move(rb->gameObject()->transform(), adsorbPos->position(), kPullSeconds));
        }
    }
    // The first entry after a release is the released object itself: never grab it again.
    drop = false;
}

void SuckerMachinery::ButtonMachineryClose() {
    engine::Transform* head = targetTS.Get();
    if (!head || !entity()) return;
    tweenerClose.Kill();
    tweenerClose = OwnTween(engine::Tweens::LocalMoveY(head, _targetY + height, kLowerSeconds));
    tweenerOpen.Kill();
}

void SuckerMachinery::ButtonMachineryPush() {
    if (!hold.holding()) return;
    tweenerAdsorb.Kill();
    // The object stays remembered, so Entered refuses a new grab until the next lowering reaches
    // the bottom and forgets it.
    hold.Release(false);
}

void SuckerMachinery::ResetAsync() {
    // The pull must stop before PutBack, or the running tween would go on moving the object away
    // from its found place.
    StopTweens();
    // What the head held goes back where it was found, with its own body flags, not left
    // kinematic under the head.
    hold.PutBack();
    drop = false;
    UniversalMachinery::ResetAsync();
}

void SuckerMachinery::Clear() {
    StopTweens();
    // Forgets the object without placing it anywhere, unlike a reset.
    hold.Forget();
    UniversalMachinery::Clear();
}

}  // namespace game
