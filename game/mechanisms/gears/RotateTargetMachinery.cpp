/*
 * Swings an instance around an anchor by tweening one number, the current angle, and applying each
 * change of it as a small rotation. Signals, ball triggers and startRotated all lead to
 * StartRotateMachinery, which fixes the world axis and anchor and starts the tween; TurnBy then
 * moves the instance. _currentAngle must match the turn the instance really has, since both the
 * tween's start and each step are worked out from it.
 */
#include "game/mechanisms/gears/RotateTargetMachinery.h"

#include "engine/anim/Tweens.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "game/machinery/framework/MachineryDefine.h"
#include "game/mechanisms/forces/MathfHelper.h"

namespace game {

ENGINE_REGISTER(RotateTargetMachinery, UniversalMachinery) {
    type.Field("axis", &RotateTargetMachinery::axis);
    type.Field("anchor", &RotateTargetMachinery::anchor);
    type.Field("angle", &RotateTargetMachinery::angle);
    type.Field("rotateDuration", &RotateTargetMachinery::rotateDuration);
    type.Field("tweenEase", &RotateTargetMachinery::tweenEase);
    type.Field("startRotated", &RotateTargetMachinery::startRotated);
    type.Field("leaveClose", &RotateTargetMachinery::leaveClose);
    type.Handler(MachineryMessages::ButtonMachineryPush, &RotateTargetMachinery::ButtonMachineryPush);
    type.Handler(MachineryMessages::ButtonMachineryOpen, &RotateTargetMachinery::ButtonMachineryOpen);
    type.Handler(MachineryMessages::ButtonMachineryClose, &RotateTargetMachinery::ButtonMachineryClose);
}

void RotateTargetMachinery::TurnBy(float newAngle) {
    engine::GameObject* instance = machineryInstance.Get();
    // RotateAround adds to the present pose, so only the difference is passed: going from 30 to 45
    // turns the instance by 15.
    if (instance) instance->transform()->RotateAround(_worldAnchor, _worldAxis, newAngle - _currentAngle);
    _currentAngle = newAngle;
}

void RotateTargetMachinery::StartRotateMachinery(float endAngle) {
    // Whatever turn was running ends here, even if the checks below prevent a new one; the
    // instance then stays at the angle it had reached.
    rotateTweener.Kill();
    rotateTweener = engine::Tween();
    if (!machineryInstance.Get()) return;
    glm::vec3 worldAxis;
    if (!MathfHelper::TryNormalize(transform()->TransformDirection(axis), worldAxis)) {
        if (!_loggedNoAxis)
            engine::Log::Warning("RotateTargetMachinery",
                                 gameObject()->name() + ": axis has no direction; nothing turns");
        _loggedNoAxis = true;
        return;
    }
    // Axis and anchor are fixed for the length of one turn, so a mechanism node that moves
    // meanwhile does not bend the path.
    _worldAxis = worldAxis;
    _worldAnchor = transform()->TransformPoint(anchor);
    // The getter answers a value, which Bound cannot; the tween is owned, so it dies with the mechanism.
    engine::Ref<RotateTargetMachinery> self(this);
    // The tween begins at _currentAngle, not at 0 or `angle`: a close that interrupts an opening
    // at 40 degrees runs from 40 back to 0, still over the full rotateDuration.
    rotateTweener = OwnTween(engine::Tweens::To(
                                 [self] {
                                     RotateTargetMachinery* m = self.Get();
                                     return m ? m->_currentAngle : 0.0f;
                                 },
                                 Bound([this](float value) { TurnBy(value); }), endAngle, rotateDuration)
                                 .SetEase(tweenEase)
                                 .SetTarget(this)
                                 .OnKill(Bound([this] { rotateTweener = engine::Tween(); })));
}

void RotateTargetMachinery::ButtonMachineryPush() {
    StartRotateMachinery(angle);
}

void RotateTargetMachinery::ButtonMachineryOpen() {
    StartRotateMachinery(angle);
}

void RotateTargetMachinery::ButtonMachineryClose() {
    StartRotateMachinery(0.0f);
}

void RotateTargetMachinery::OnTriggerEnter(engine::Collider* other) {
    if (MachineryTests::IsBall(other)) StartRotateMachinery(angle);
}

void RotateTargetMachinery::OnTriggerExit(engine::Collider* other) {
    if (leaveClose && MachineryTests::IsBall(other)) StartRotateMachinery(0.0f);
}

void RotateTargetMachinery::Activate() {
    // This is a tweened turn like the others, so the instance reaches `angle` only after
    // rotateDuration.
    if (startRotated) StartRotateMachinery(angle);
    UniversalMachinery::Activate();
}

void RotateTargetMachinery::ResetAsync() {
    rotateTweener.Kill();
    rotateTweener = engine::Tween();
    // Only the count is reset; no rotation is applied here. The next turn needs the instance back
    // in its unturned pose, or its angles would be added to the old turn. The tween is killed
    // first because a further step would change the count again.
    _currentAngle = 0.0f;
    UniversalMachinery::ResetAsync();
}

void RotateTargetMachinery::Clear() {
    // A tween left running would go on turning the instance through TurnBy.
    rotateTweener.Kill();
    UniversalMachinery::Clear();
}

void RotateTargetMachinery::OnDestroy() {
    rotateTweener.Kill();
    UniversalMachinery::OnDestroy();
}

}  // namespace game
