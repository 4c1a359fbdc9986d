/*
 * Runs a ball change as a chain of callbacks. A trigger entry freezes the ball and tweens it to
 * the centre, Arrived starts the animation, and the animation's events call OnSwitchBall and
 * OnComplete. The trigger stays disabled from the entry until OnComplete or a reset, so a second
 * change cannot start during the show. StopMove drops the tween on reset, clear and destroy.
 */
#include "game/machinery/exchangers/BallAnimatorSwitchMachinery.h"

#include "engine/anim/Animator.h"
#include "engine/anim/Tweens.h"
#include "engine/physics/Collider.h"
#include "engine/render/RenderFieldTraits.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "game/ball/BallEntity.h"
#include "game/machinery/buttons/MachinerySound.h"
#include "game/machinery/exchangers/BallSwitchMachinery.h"
#include "game/machinery/framework/AnimatorProxy.h"
#include "game/machinery/framework/TriggerProxy.h"
#include "game/stage/StageManager.h"

namespace game {

ENGINE_REGISTER(BallAnimatorSwitchMachinery, UniversalMachinery) {
    type.Field("ballEntity", &BallAnimatorSwitchMachinery::ballEntity);
    type.Field("ballMaterial", &BallAnimatorSwitchMachinery::ballMaterial);
    type.Field("CenterPointTs", &BallAnimatorSwitchMachinery::CenterPointTs);
    type.Field("clipName", &BallAnimatorSwitchMachinery::clipName);
    type.Handler("OnSwitchBall", &BallAnimatorSwitchMachinery::OnSwitchBall);
    type.Handler("OnComplete", &BallAnimatorSwitchMachinery::OnComplete);
    type.Handler("OnPlayEffectMusic", &BallAnimatorSwitchMachinery::OnPlayEffectMusic);
    type.Handler("OnPlayLightEffectMusic", &BallAnimatorSwitchMachinery::OnPlayLightEffectMusic);
}

void BallAnimatorSwitchMachinery::OnInit(PartManager* mgr, PartEntity* pe) {
    UniversalMachinery::OnInit(mgr, pe);
    _tiggerProxy = ChildTriggerProxy(transform());
    animatorProxy = AnimatorProxy::Get(gameObject());
    BindProxy(_tiggerProxy.Get(), [this](engine::Collider* c) { OnProxyEnter(c); });
}

bool BallAnimatorSwitchMachinery::HasAnimator() const {
    AnimatorProxy* proxy = animatorProxy.Get();
    // An animator without a controller counts as none: it would play nothing, so no event would
    // come to release the ball.
    engine::Animator* a = proxy ? proxy->animator.Get() : nullptr;
    return a && a->hasController();
}

void BallAnimatorSwitchMachinery::OnProxyEnter(engine::Collider* other) {
    if (!entity() || _moveTween.IsActive()) return;
    BallEntity* ball = BallToChange(other, ballEntity.Get());
    if (!ball) return;
    if (TriggerProxy* proxy = _tiggerProxy.Get()) proxy->SetTiggerEnabled(false);
    // Held still so that physics does not work against the tween.
    ball->SetStatic(true);
    _moveTween = OwnTween(
        engine::Tweens::Move(ball->transform(), ChangeCenter(CenterPointTs.Get(), transform()), kMoveSeconds)
            .OnComplete(Bound([this] { Arrived(); })));
}

void BallAnimatorSwitchMachinery::Arrived() {
    _moveTween = engine::Tween();
    if (HasAnimator()) {
        // HasAnimator has just found the proxy, so it can be used here without another null test.
        animatorProxy->SetAnimationTrigger("Play");  // its events switch the ball and complete
        return;
    }
    // No show to wait for: the ball would otherwise stay held at the centre.
    OnSwitchBall();
    OnComplete();
}

void BallAnimatorSwitchMachinery::OnSwitchBall() {
    BallEntity* fresh = NewBallFrom(ballEntity.Get());
    // With no new ball the old one stays current, and OnComplete still releases it.
    if (!fresh) return;
    if (ballMaterial) fresh->SetMaterial(ballMaterial);
    StageManager& stage = StageManager::inst();
    stage.SwitchBall(fresh, false);
    // The current ball is read again after the switch, so the hold falls on the ball the stage has
    // now. OnComplete lifts it.
    if (BallEntity* current = stage.currentBall()) current->SetStatic(true);
}

void BallAnimatorSwitchMachinery::OnComplete() {
    // The ball that entered may have been replaced by now, so the stage is asked for the one to
    // release.
    if (BallEntity* current = StageManager::inst().currentBall()) current->SetStatic(false);
    if (TriggerProxy* proxy = _tiggerProxy.Get()) proxy->SetTiggerEnabled(true);
}

void BallAnimatorSwitchMachinery::StopMove() {
    if (_moveTween.IsActive()) _moveTween.Kill(false);
    _moveTween = engine::Tween();
}

void BallAnimatorSwitchMachinery::ResetAsync() {
    StopMove();
    if (AnimatorProxy* proxy = animatorProxy.Get()) proxy->ResetAnimation();
    // A reset during the show can cut off the event that calls OnComplete, so the trigger is
    // enabled here as well.
    if (TriggerProxy* proxy = _tiggerProxy.Get()) proxy->SetTiggerEnabled(true);
    UniversalMachinery::ResetAsync();
}

void BallAnimatorSwitchMachinery::Clear() {
    StopMove();
    UniversalMachinery::Clear();
}

void BallAnimatorSwitchMachinery::OnDestroy() {
    StopMove();
    UniversalMachinery::OnDestroy();
}

void BallAnimatorSwitchMachinery::OnPlayEffectMusic() {
    PlayMachinerySound(this, "RotateMetal");
}

void BallAnimatorSwitchMachinery::OnPlayLightEffectMusic() {
    PlayMachinerySound(this, "Misc_Lightning");
}

}  // namespace game
