/*
 * Turns a separate object to a set orientation, or back to a remembered one, with a single tween.
 * Signals and ball triggers choose the target, and StartRotateMachinery carries out each tweened
 * turn, replacing one that is still running. The ball is held static during a turn, and
 * _frozenBall records that hold across the methods. A completed turn, a request that needs no
 * turn, Clear and OnDestroy release the ball; ResetAsync drops the record without touching it.
 */
#include "game/mechanisms/gears/RotateConnectedMachinery.h"

#include "engine/anim/Tweens.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "game/ball/BallEntity.h"
#include "game/machinery/framework/MachineryDefine.h"
#include "game/mechanisms/doors/QuaternionAngle.h"
#include "game/stage/StageManager.h"

namespace game {

ENGINE_ENUM(RotateRecoverMode, {{"Start", 0}, {"Enter", 1}, {"Designated", 2}, {"Keep", 3}});

ENGINE_REGISTER(RotateConnectedMachinery, BaseMachinery) {
    type.Field("connectedBody", &RotateConnectedMachinery::connectedBody);
    type.Field("worldAngle", &RotateConnectedMachinery::worldAngle);
    type.Field("tweenEase", &RotateConnectedMachinery::tweenEase);
    type.Field("rotateDuration", &RotateConnectedMachinery::rotateDuration);
    type.Field("resetRecover", &RotateConnectedMachinery::resetRecover);
    type.Field("recoverAngle", &RotateConnectedMachinery::recoverAngle);
    type.Field("leaveRecover", &RotateConnectedMachinery::leaveRecover);
    type.Handler(MachineryMessages::ButtonMachineryPush, &RotateConnectedMachinery::ButtonMachineryPush);
    type.Handler(MachineryMessages::ButtonMachineryOpen, &RotateConnectedMachinery::ButtonMachineryOpen);
    type.Handler(MachineryMessages::ButtonMachineryClose, &RotateConnectedMachinery::ButtonMachineryClose);
}

void RotateConnectedMachinery::OnInit(PartManager* mgr, PartEntity* pe) {
    BaseMachinery::OnInit(mgr, pe);
    // Taken once, before a turn can change it; without an object the identity rotation stays as
    // the start orientation.
    if (engine::GameObject* target = connectedBody.Get()) _startRotation = target->transform()->rotation();
}

glm::quat RotateConnectedMachinery::RecoverRotation(RotateRecoverMode mode) const {
    if (mode == RotateRecoverMode::Enter && _enterRotation) return *_enterRotation;
    if (mode == RotateRecoverMode::Designated) return engine::QuatFromEuler(recoverAngle);
    return _startRotation;
}

void RotateConnectedMachinery::TurnToWorldAngle() {
    engine::GameObject* target = connectedBody.Get();
    if (!target) return;
    // Recorded before the tween moves the node. A call in the middle of a turn records the pose of
    // that moment: a node caught at 30 degrees on its way to 90 has 30 as its Enter orientation.
    _enterRotation = target->transform()->rotation();
    StartRotateMachinery(engine::QuatFromEuler(worldAngle));
}

void RotateConnectedMachinery::ButtonMachineryPush() {
    TurnToWorldAngle();
}

void RotateConnectedMachinery::ButtonMachineryOpen() {
    TurnToWorldAngle();
}

void RotateConnectedMachinery::ButtonMachineryClose() {
    StartRotateMachinery(RecoverRotation(resetRecover));
}

void RotateConnectedMachinery::OnTriggerEnter(engine::Collider* other) {
    if (MachineryTests::IsBall(other)) TurnToWorldAngle();
}

void RotateConnectedMachinery::OnTriggerExit(engine::Collider* other) {
    if (MachineryTests::IsBall(other) && leaveRecover != RotateRecoverMode::Keep)
        StartRotateMachinery(RecoverRotation(leaveRecover));
}

void RotateConnectedMachinery::FreezeBall() {
    // A hold can outlast a killed turn, so the turn that replaces it may find a ball already
    // static and keeps that one.
    if (_frozenBall.Get()) return;
    BallEntity* ball = StageManager::HasInstance() ? StageManager::inst().currentBall() : nullptr;
    if (!ball) return;
    ball->SetStatic(true);
    // Remembered so that ReleaseBall frees this same ball, even if the stage has another current
    // ball by then.
    _frozenBall = ball;
}

void RotateConnectedMachinery::ReleaseBall() {
    if (BallEntity* ball = _frozenBall.Get()) ball->SetStatic(false);
    _frozenBall = nullptr;
}

void RotateConnectedMachinery::OnTurnCompleted() {
    rotateTweener = engine::Tween();
    ReleaseBall();
}

void RotateConnectedMachinery::StartRotateMachinery(const glm::quat& target) {
    engine::GameObject* object = connectedBody.Get();
    // The old turn goes first, so that two tweens do not drive the node at once. Its ball stays
    // held here: the code below either releases it or carries the hold into the new turn.
    rotateTweener.Kill();
    rotateTweener = engine::Tween();
    if (!object) {
        ReleaseBall();
        return;
    }
    engine::Transform* node = object->transform();
    // Without this test, a close on an object already in its recover orientation would hold the
    // ball for the whole rotateDuration while nothing visibly moved.
    if (QuaternionAngle(node->rotation(), target) <= 0.1f) {
        // No turn follows: a ball that the killed turn held still is let go, as if it had ended.
        ReleaseBall();
        return;
    }
    FreezeBall();
    // The turn takes the full rotateDuration however short the remaining way is. OnKill clears
    // just the handle and leaves the ball alone, because a replacing turn may still need the hold.
    rotateTweener = OwnTween(engine::Tweens::RotateQuaternion(node, target, rotateDuration)
                                 .SetEase(tweenEase)
                                 .SetTarget(node)
                                 .OnComplete(Bound([this] { OnTurnCompleted(); }))
                                 .OnKill(Bound([this] { rotateTweener = engine::Tween(); })));
}

void RotateConnectedMachinery::ResetAsync() {
    // Killed before the rotation is set below, or a later tween step could overwrite the restored
    // orientation.
    rotateTweener.Kill();
    rotateTweener = engine::Tween();
    // The stage puts the ball back itself; the hold is forgotten.
    _frozenBall = nullptr;
    if (resetRecover != RotateRecoverMode::Keep)
        if (engine::GameObject* object = connectedBody.Get())
            object->transform()->SetRotation(RecoverRotation(resetRecover));
    BaseMachinery::ResetAsync();
}

void RotateConnectedMachinery::Clear() {
    rotateTweener.Kill();
    // The killed turn will not get to OnTurnCompleted, so the ball has to be let go here.
    ReleaseBall();
    BaseMachinery::Clear();
}

void RotateConnectedMachinery::OnDestroy() {
    rotateTweener.Kill();
    // A turner destroyed mid-turn must not leave the ball frozen.
    ReleaseBall();
    BaseMachinery::OnDestroy();
}

}  // namespace game
