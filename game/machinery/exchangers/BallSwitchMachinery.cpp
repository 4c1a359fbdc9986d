/*
 * Changes the kind of the player's ball in two stages. An entry through the child proxy picks the
 * ball with BallToChange, turns the trigger off and tweens the ball to the centre. When the tween
 * ends, Arrived copies the template, hands the copy to the StageManager and turns the trigger on
 * again. _moveTween also serves as the busy flag, and stopping it means Arrived will not run, so a
 * reset has to restore the trigger itself.
 */
#include "game/machinery/exchangers/BallSwitchMachinery.h"

#include "engine/anim/Tweens.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "game/ball/BallEntity.h"
#include "game/machinery/framework/MachineryDefine.h"
#include "game/machinery/framework/TriggerProxy.h"
#include "game/stage/StageManager.h"

namespace game {

ENGINE_REGISTER(BallSwitchMachinery, UniversalMachinery) {
    type.Field("ballEntity", &BallSwitchMachinery::ballEntity);
    type.Field("CenterPointTs", &BallSwitchMachinery::CenterPointTs);
}

BallEntity* BallToChange(const engine::Collider* other, const BallEntity* ballTemplate) {
    if (!ballTemplate || !MachineryTests::IsBall(other)) return nullptr;
    BallEntity* ball = StageManager::inst().currentBall();
    // The tag alone is not enough: a spare ball lying in the station is tagged too, but only the
    // stage's current ball may be changed.
    if (!ball || other->gameObject() != ball->gameObject()) return nullptr;
    return ball->type != ballTemplate->type ? ball : nullptr;
}

glm::vec3 ChangeCenter(const engine::Transform* center, const engine::Transform* station) {
    return center ? center->position() : station->position();
}

BallEntity* NewBallFrom(const BallEntity* ballTemplate) {
    BallEntity* ball = BallEntity::Instantiate(ballTemplate);
    // The copy is switched on here, so the template itself may be kept inactive in the scene.
    if (ball) ball->gameObject()->SetActive(true);
    return ball;
}

TriggerProxy* ChildTriggerProxy(engine::Transform* station) {
    engine::Transform* child = station->Find("TriggerProxy");
    if (!child) return nullptr;
    auto* proxy = child->gameObject()->GetComponent<TriggerProxy>();
    return proxy ? proxy : child->gameObject()->AddComponent<TriggerProxy>();
}

void BallSwitchMachinery::OnInit(PartManager* mgr, PartEntity* pe) {
    UniversalMachinery::OnInit(mgr, pe);
    _tiggerProxy = ChildTriggerProxy(transform());
    // The handler is bound to this mechanism, so it does nothing after Clear until OnInit binds it
    // again.
    BindProxy(_tiggerProxy.Get(), [this](engine::Collider* c) { OnProxyEnter(c); });
}

void BallSwitchMachinery::OnProxyEnter(engine::Collider* other) {
    // entity() is null once the station is detached from its part, and a running move blocks a
    // second one.
    if (!entity() || _moveTween.IsActive()) return;
    BallEntity* ball = BallToChange(other, ballEntity.Get());
    if (!ball) return;
    if (TriggerProxy* proxy = _tiggerProxy.Get()) proxy->SetTiggerEnabled(false);
    ball->SetStatic(true);
    _moveTween = OwnTween(
        engine::Tweens::Move(ball->transform(), ChangeCenter(CenterPointTs.Get(), transform()), kMoveSeconds)
            .OnComplete(Bound([this] { Arrived(); })));
}

void BallSwitchMachinery::Arrived() {
    // The handle is emptied before the swap, so switching() is already false while the stage
    // exchanges the balls.
    _moveTween = engine::Tween();
    if (BallEntity* fresh = NewBallFrom(ballEntity.Get())) StageManager::inst().SwitchBall(fresh, false);
    if (TriggerProxy* proxy = _tiggerProxy.Get()) proxy->SetTiggerEnabled(true);
}

void BallSwitchMachinery::StopMove() {
    if (_moveTween.IsActive()) _moveTween.Kill(false);
    _moveTween = engine::Tween();
}

void BallSwitchMachinery::ResetAsync() {
    StopMove();
    // A reset during the move would otherwise leave the station deaf for the rest of the stage.
    if (TriggerProxy* proxy = _tiggerProxy.Get()) proxy->SetTiggerEnabled(true);
    UniversalMachinery::ResetAsync();
}

void BallSwitchMachinery::Clear() {
    StopMove();
    UniversalMachinery::Clear();
}

void BallSwitchMachinery::OnDestroy() {
    StopMove();
    UniversalMachinery::OnDestroy();
}

}  // namespace game
