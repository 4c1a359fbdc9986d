/*
 * Runs one observation at a time: it holds the ball, pauses control, pushes a turning modifier
 * onto the camera and starts a timer whose end undoes these steps. A ball entering the volume and
 * a button's open message both start it through ButtonMachineryOpen. The timer handle doubles as
 * the "observing" flag, so it must be emptied whenever an observation ends. ResetAsync cuts an
 * observation short, while Clear just drops what is held.
 */
#include "game/machinery/camera/CameraLookAtMachinery.h"

#include <memory>

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "game/ball/BallController.h"
#include "game/ball/BallEntity.h"
#include "game/camera/CameraController.h"
#include "game/camera/CameraRotateYModifier.h"
#include "game/machinery/framework/MachineryDefine.h"
#include "game/play/IStagePlay.h"

namespace game {

ENGINE_REGISTER(CameraLookAtMachinery, BaseMachinery) {
    type.Field("lookAtTS", &CameraLookAtMachinery::lookAtTS);
    type.Field("stayDuration", &CameraLookAtMachinery::stayDuration);
    type.Field("rotateAngle", &CameraLookAtMachinery::rotateAngle);
    type.Field("fadeInterval", &CameraLookAtMachinery::fadeInterval);
    type.Field("onlyOnce", &CameraLookAtMachinery::onlyOnce);
    type.Field("distance", &CameraLookAtMachinery::distance);
    type.Field("elevation", &CameraLookAtMachinery::elevation);
    type.Handler(MachineryMessages::ButtonMachineryOpen, &CameraLookAtMachinery::ButtonMachineryOpen);
}

void CameraLookAtMachinery::SetOwnCollider(bool on) {
    if (engine::Collider* c = gameObject()->GetComponent<engine::Collider>()) c->SetEnabled(on);
}

void CameraLookAtMachinery::CheckMachineryValid(MachineryReport& report) {
    if (!lookAtTS) report.Problem("lookAtTS", "is not set: there is nothing to show");
}

void CameraLookAtMachinery::OnTriggerEnter(engine::Collider* other) {
    if (entity() && MachineryTests::IsBall(other)) ButtonMachineryOpen();
}

void CameraLookAtMachinery::ButtonMachineryOpen() {
    engine::Transform* point = lookAtTS.Get();
    // A running timer blocks a second start, which would pause the control again and overwrite the
    // modifier still on the camera.
    if (!point || timer || !IStagePlay::HasInstance()) return;
    IStagePlay& stage = IStagePlay::inst();
    BallEntity* ball = stage.currentBall();
    CameraController* camera = stage.cameraController();
    // Checked before anything changes, so a missing camera cannot leave the ball held with no
    // timer to free it.
    if (!ball || !camera) return;
    ball->SetStatic(true);
    if (BallController* control = stage.currentBallController()) control->pauseControl();
    auto turn = std::make_shared<CameraRotateYModifier>();
    // An offset from the ball to the point, measured once; the ball is held static by now.
    turn->target = point->position() - ball->transform()->position();
    turn->distance = distance;
    // The modifier's elevation is relative to the camera's own pitch: 55 wanted with angleX at 40
    // gives 15.
    turn->elevation = elevation - camera->angleX;
    turn->rotateAngle = rotateAngle;
    turn->interval = stayDuration;
    modifier = turn;
    fade = camera->AddModifier(modifier, fadeInterval);
    // The fade-in is added to the stay: 2 seconds of stay with a 0.5 second fade ends after 2.5
    // seconds.
    timer = Once(stayDuration + fadeInterval, [this] { EndObservation(); });
    if (onlyOnce) SetOwnCollider(false);
}

void CameraLookAtMachinery::EndObservation() {
    // Emptied first, so observing() turns false even if the stage is already gone.
    timer.reset();
    if (!IStagePlay::HasInstance()) return;
    IStagePlay& stage = IStagePlay::inst();
    if (BallEntity* ball = stage.currentBall()) ball->SetStatic(false);
    if (BallController* control = stage.currentBallController()) control->resumeControl();
    // The fade-out returned here is kept so that a reset can remove it too.
    if (CameraController* camera = stage.cameraController())
        fade = camera->RemoveModifier(modifier, fadeInterval);
    modifier.reset();
}

void CameraLookAtMachinery::ResetAsync() {
    // Noted before the handle is emptied, since it decides below whether control must be resumed.
    const bool wasObserving = static_cast<bool>(timer);
    if (timer) timer->Stop();
    timer.reset();
    if (IStagePlay::HasInstance()) {
        IStagePlay& stage = IStagePlay::inst();
        if (CameraController* camera = stage.cameraController()) {
            // A reset can arrive during the observation or during a fade, so both handles are
            // removed, with no fade time.
            camera->RemoveModifier(modifier, 0.0f);
            camera->RemoveModifier(fade, 0.0f);
        }
        // An observation cut short gives the control back that it took, exactly once.
        if (wasObserving)
            if (BallController* control = stage.currentBallController()) control->resumeControl();
    }
    modifier.reset();
    fade.reset();
    // A once-only volume stays off across resets. The button message does not look at the
    // collider, so it can still start an observation.
    if (!onlyOnce) SetOwnCollider(true);
    BaseMachinery::ResetAsync();
}

// Lets go of the modifiers and the timer without touching the camera or the ball's control.
void CameraLookAtMachinery::Clear() {
    modifier.reset();
    fade.reset();
    if (timer) timer->Stop();
    timer.reset();
    BaseMachinery::Clear();
}

}  // namespace game
