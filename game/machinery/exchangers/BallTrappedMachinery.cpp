/*
 * Captures the player's ball and asks the stage for the next one. An entry turns the trap's
 * collider off, draws the ball to the capture point and plays "capture", whose end event calls
 * Consume; without an animator Consume follows the move directly. With disableCapture set and no
 * animator, the move is skipped as well. The collider stays off until ResetAsync turns it on, so
 * the trap must be reset before it can catch again.
 */
#include "game/machinery/exchangers/BallTrappedMachinery.h"

#include "engine/anim/Animator.h"
#include "engine/anim/Tweens.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "game/ball/BallEntity.h"
#include "game/camera/CameraController.h"
#include "game/data/LanguageDefine.h"
#include "game/data/LanguageManager.h"
#include "game/machinery/buttons/MachinerySound.h"
#include "game/machinery/framework/MachineryDefine.h"
#include "game/stage/StageManager.h"

namespace game {

ENGINE_REGISTER(BallTrappedMachinery, BaseMachinery) {
    type.Field("delayTime", &BallTrappedMachinery::delayTime);
    type.Field("disableCapture", &BallTrappedMachinery::disableCapture);
    type.Handler("OnSwapCompleted", &BallTrappedMachinery::OnSwapCompleted);
    type.Handler("OnPlayCaptureMusicEffect", &BallTrappedMachinery::OnPlayCaptureMusicEffect);
}

namespace {
constexpr float kCaptureSeconds = 0.5f;
// In the trap's local space, so it turns and scales with the trap: an unrotated, unscaled trap at
// (2, 0, 3) draws the ball to (2, 0.51, 3).
const glm::vec3 kCaptureCenter(0.0f, 0.51f, 0.0f);
}  // namespace

void BallTrappedMachinery::SetOwnCollider(bool enabled) {
    if (auto* c = gameObject()->GetComponent<engine::Collider>()) c->SetEnabled(enabled);
}

void BallTrappedMachinery::Activate() {
    animator = gameObject()->GetComponent<engine::Animator>();
    // Starts the idle state from its first frame, so a "capture" left over from an earlier attempt
    // does not stay on show.
    if (engine::Animator* a = animator.Get()) a->Play("normal", 0, 0.0f);
    BaseMachinery::Activate();
}

void BallTrappedMachinery::ResetAsync() {
    // Killed without completing, so a capture cut short by the reset does not go on to consume a
    // ball.
    if (moveTween.IsActive()) moveTween.Kill(false);
    moveTween = engine::Tween();
    SetOwnCollider(true);
    BaseMachinery::ResetAsync();
}

void BallTrappedMachinery::Clear() {
    if (moveTween.IsActive()) moveTween.Kill(false);
    moveTween = engine::Tween();
    BaseMachinery::Clear();
}

void BallTrappedMachinery::OnDestroy() {
    if (moveTween.IsActive()) moveTween.Kill(false);
    BaseMachinery::OnDestroy();
}

void BallTrappedMachinery::OnTriggerEnter(engine::Collider* other) {
    if (!entity() || !MachineryTests::IsBall(other)) return;
    SetOwnCollider(false);  // one capture per attempt
    animator = gameObject()->GetComponent<engine::Animator>();
    // The animator decides here: disableCapture has no effect on a trap that has one.
    if (disableCapture && !animator) {
        Consume();
        return;
    }
    BallEntity* ball = StageManager::inst().currentBall();
    if (!ball) return;
    ball->SetStatic(true);
    moveTween = OwnTween(
        engine::Tweens::Move(ball->transform(), transform()->TransformPoint(kCaptureCenter), kCaptureSeconds)
            .OnComplete(Bound([this] {
                moveTween = engine::Tween();
                // The current ball is looked up again rather than captured, as half a second has
                // passed since the move began.
                if (BallEntity* b = StageManager::inst().currentBall()) b->SetStatic(true);
                if (engine::Animator* a = animator.Get())
                    a->Play("capture", 0, 0.0f);  // its end raises OnSwapCompleted
                else
                    Consume();
            })));
}

void BallTrappedMachinery::OnSwapCompleted() {
    Consume();
}

void BallTrappedMachinery::Consume() {
    StageManager& stage = StageManager::inst();
    std::string text = LanguageManager::inst().GetText(LanguageDefine::Names::NoBall);
    // Null means there is no next ball to bring, and the camera then stays where it is. Otherwise
    // the camera's move is given the same delayTime as the ball change.
    BallEntity* next = stage.ConsumeBall(delayTime, text);
    if (!next) return;
    if (CameraController* cam = stage.cameraController())
        cam->MoveTo(next->transform()->position(), delayTime);
}

void BallTrappedMachinery::OnPlayCaptureMusicEffect() {
    PlayMachinerySound(this, "Capture");
}

}  // namespace game
