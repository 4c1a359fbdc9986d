/*
 * OnTriggerStay starts the swoop towards the spot where the ball was at that moment, Landed turns
 * the grip volume on and times the rise, and Catch prepares the failure if the ball touches that
 * volume. The two boxes take turns: the own box starts a swoop and then stays off until the claw
 * is back up, while the grip box is off during the swoop. Empty tweener and timer handles mean the
 * claw is ready, so both the finished rise and StopAll clear them. The stage's prepareFailure flag
 * blocks new swoops and catches once a failure is under way.
 */
#include "game/mechanisms/boss/BossClawMachinery.h"

#include <memory>

#include "engine/anim/Tweens.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "game/ball/BallEntity.h"
#include "game/camera/CameraController.h"
#include "game/camera/CameraShakeModifier.h"
#include "game/data/LanguageDefine.h"
#include "game/data/LanguageManager.h"
#include "game/machinery/framework/AnimatorProxy.h"
#include "game/machinery/framework/MachineryDefine.h"
#include "game/machinery/framework/TriggerProxy.h"
#include "game/stage/StageManager.h"

namespace game {

ENGINE_REGISTER(BossClawMachinery, UniversalMachinery) {
    type.Field("moveTime", &BossClawMachinery::moveTime);
    type.Field("deadTime", &BossClawMachinery::deadTime);
    type.Field("_Boss_Claw", &BossClawMachinery::_Boss_Claw);
}

namespace {
constexpr float kShakeOffset = 0.3f;
constexpr float kShakeDuration = 0.6f;
// The landing shake comes this much before the swoop's end.
constexpr float kLandingLead = 0.14f;
constexpr float kHoldDown = 2.5f;
constexpr float kRiseTime = 1.0f;
constexpr float kPullTime = 0.4f;
}  // namespace

void BossClawMachinery::CheckMachineryValid(MachineryReport& report) {
    if (!_Boss_Claw) report.Problem("_Boss_Claw", "is not set");
    // This is the same child path as in BindGrip, looked up afresh so the check does not depend on
    // OnInit having set tsStay; change both together.
    engine::Transform* first = transform()->childCount() > 0 ? transform()->GetChild(0) : nullptr;
    engine::Transform* grip = first && first->childCount() > 0 ? first->GetChild(0) : nullptr;
    if (!grip || !grip->gameObject()->GetComponent<engine::BoxCollider>())
        report.Problem("", "needs a grip volume (a box collider) as the first child of its first child");
    if (!OwnBox()) report.Problem("", "needs a box trigger volume of its own");
}

engine::BoxCollider* BossClawMachinery::OwnBox() const {
    return gameObject()->GetComponent<engine::BoxCollider>();
}

engine::BoxCollider* BossClawMachinery::GripBox() const {
    engine::Transform* grip = tsStay.Get();
    return grip ? grip->gameObject()->GetComponent<engine::BoxCollider>() : nullptr;
}

// Runs from both OnInit and Activate, so it looks the grip up again and reuses a proxy that is
// already there instead of adding a second one.
void BossClawMachinery::BindGrip() {
    engine::Transform* first = transform()->childCount() > 0 ? transform()->GetChild(0) : nullptr;
    tsStay = first && first->childCount() > 0 ? first->GetChild(0) : nullptr;
    engine::Transform* grip = tsStay.Get();
    if (!grip) return;
    TriggerProxy* proxy = grip->gameObject()->GetComponent<TriggerProxy>();
    if (!proxy) proxy = grip->gameObject()->AddComponent<TriggerProxy>();
    triggerProxy = proxy;
    BindProxy(proxy, nullptr, [this](engine::Collider* c) { Catch(c); });
}

void BossClawMachinery::OnInit(PartManager* mgr, PartEntity* pe) {
    UniversalMachinery::OnInit(mgr, pe);
    // The three legs share moveTime: 1.5 gives 0.5 seconds each, and the leg computed as the
    // remainder keeps the sum at moveTime.
    moveXTime = moveTime / 3.0f;
    moveZTime = moveTime / 3.0f;
    moveYTime = moveTime - 2.0f * moveTime / 3.0f;
    animatorProxy = AnimatorProxy::Get(gameObject());
    BindGrip();
    // The rise in Landed returns to this world height; it does not undo the x and z legs.
    if (engine::Transform* claw = _Boss_Claw.Get()) _Init_Y = claw->position().y;
}

void BossClawMachinery::Activate() {
    // A swoop turns the own box off and a catch turns the grip off, so both are turned on again
    // here.
    if (auto* own = OwnBox()) own->SetEnabled(true);
    BindGrip();
    if (auto* grip = GripBox()) grip->SetEnabled(true);
    UniversalMachinery::Activate();
}

void BossClawMachinery::Shake() {
    CameraController* camera = StageManager::inst().cameraController();
    modifier = std::make_shared<CameraShakeModifier>(kShakeOffset, kShakeDuration);
    if (camera) camera->AddModifier(modifier, 0.0f);
}

void BossClawMachinery::OnTriggerStay(engine::Collider* other) {
    if (!other || !MachineryTests::IsPlayer(other) || StageManager::inst().prepareFailure) return;
    engine::Transform* claw = _Boss_Claw.Get();
    if (!claw) return;
    // With the grip off, a ball brushed by the moving claw is not caught before Landed.
    if (auto* grip = GripBox()) grip->SetEnabled(false);
    targetTS = other->transform();
    // With moveTime 1.5 the shake starts at 1.36 seconds; the max keeps a very short swoop from
    // asking for a negative delay.
    if (!timer) timer = Once(std::max(moveTime - kLandingLead, 0.0f), [this] { Shake(); });
    if (!tweener) {
        // The position is copied, so the claw does not follow a ball that rolls away. Each leg
        // starts the next on completion and replaces tweener, so StopAll kills whichever leg is
        // running. clawRef is looked up again in each callback because the claw may be gone by
        // then.
        const glm::vec3 ball = other->transform()->position();
        engine::Ref<engine::Transform> clawRef(claw);
        tweener = OwnTween(engine::Tweens::MoveX(claw, ball.x, moveXTime)
                               .SetEase(engine::Ease::InExpo)
                               .OnComplete(Bound([this, clawRef, ball] {
                                   engine::Transform* c = clawRef.Get();
                                   if (!c) return;
                                   tweener = OwnTween(
                                       engine::Tweens::MoveZ(c, ball.z, moveYTime)
                                           .SetEase(engine::Ease::InExpo)
                                           .OnComplete(Bound([this, clawRef, ball] {
                                               engine::Transform* c2 = clawRef.Get();
                                               if (!c2) return;
                                               tweener = OwnTween(
                                                   engine::Tweens::MoveY(c2, ball.y - 0.5f, moveZTime)
                                                       .SetEase(engine::Ease::InExpo)
                                                       .OnComplete(Bound([this] { Landed(); })));
                                           })));
                               })));
    }
    if (auto* own = OwnBox()) own->SetEnabled(false);
}

void BossClawMachinery::Landed() {
    if (auto* grip = GripBox()) grip->SetEnabled(true);
    if (AnimatorProxy* anim = animatorProxy.Get()) anim->SetAnimatorBool("isGrab", true);
    if (timer) timer->Stop();
    // Takes the place of the shake timer. With moveTime 1.5, the own box is on again 1.5 + 2.5 +
    // 1.0 = 5 seconds after the swoop began.
    timer = Once(kHoldDown, [this] {
        engine::Transform* claw = _Boss_Claw.Get();
        if (!claw) return;
        if (AnimatorProxy* anim = animatorProxy.Get()) anim->SetAnimatorBool("isGrab", false);
        tweener = OwnTween(engine::Tweens::MoveY(claw, _Init_Y, kRiseTime).OnComplete(Bound([this] {
            if (auto* own = OwnBox()) own->SetEnabled(true);
            tweener = engine::Tween();
            if (timer) timer->Stop();
            timer.reset();
        })));
    });
}

void BossClawMachinery::Catch(engine::Collider* other) {
    if (!other || !MachineryTests::IsPlayer(other)) return;
    StageManager& stage = StageManager::inst();
    if (stage.prepareFailure) return;
    // Set before the rest so that further contacts return above. Nothing in this class clears the
    // flag.
    stage.prepareFailure = true;
    engine::Transform* claw = _Boss_Claw.Get();
    engine::Transform* ball = other->transform();
    ballTS = ball;
    // Must be read before SetParent, as ResetAsync hangs the ball back here.
    _ballParent = ball->parent();
    if (claw) ball->SetParent(claw, true);
    if (auto* grip = GripBox()) grip->SetEnabled(false);
    if (!ballTweener && claw) {
        // Only x and z come from the claw, so the ball slides sideways to it and keeps its height.
        const glm::vec3 to(claw->position().x, ball->position().y, claw->position().z);
        ballTweener = OwnTween(engine::Tweens::Move(ball, to, kPullTime).SetTarget(ball));
    }
    const std::string text = LanguageManager::inst().GetText(LanguageDefine::Names::DeadForBoss);
    Shake();
    if (AnimatorProxy* anim = animatorProxy.Get()) anim->SetAnimatorBool("isCatch", true);
    if (BallEntity* current = stage.currentBall()) current->SetStatic(true);
    if (!onceTimer)
        onceTimer = Once(deadTime, [text] { StageManager::inst().Failure(FailureReason::Death, text); });
}

// Dropping the handles matters as much as stopping them, since OnTriggerStay and Catch start new
// ones only where the old are empty.
void BossClawMachinery::StopAll() {
    tweener.Kill();
    tweener = engine::Tween();
    ballTweener.Kill();
    ballTweener = engine::Tween();
    if (timer) timer->Stop();
    timer.reset();
    if (onceTimer) onceTimer->Stop();
    onceTimer.reset();
}

void BossClawMachinery::ResetAsync() {
    if (modifier) {
        if (CameraController* camera = StageManager::inst().cameraController())
            camera->RemoveModifier(modifier, 0.0f);
        modifier.reset();
    }
    if (AnimatorProxy* anim = animatorProxy.Get()) {
        anim->ResetAnimation();
        anim->SetAnimatorBool("isGrab", false);
        anim->SetAnimatorBool("isCatch", false);
    }
    // Comes before the ball changes parent, so that no tween still moves it and no pending failure
    // fires after the reset.
    StopAll();
    // A caught ball goes back where it was, so the claw's reset does not carry it along.
    if (engine::Transform* ball = ballTS.Get(); ball && ball->parent() == _Boss_Claw.Get())
        ball->SetParent(_ballParent.Get(), true);
    ballTS = nullptr;
    targetTS = nullptr;
    UniversalMachinery::ResetAsync();
}

void BossClawMachinery::Clear() {
    UniversalMachinery::Clear();
    // StopAll leaves the ball's parent, the animator and the camera shake as they are; ResetAsync
    // is what restores those.
    StopAll();
}

}  // namespace game
