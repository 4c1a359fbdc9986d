/*
 * Turns the camera to a fixed heading when the stage's current ball enters the volume. The heading
 * is taken from the object's own rotation at init, and annexAngle is added at the turn. While
 * _isRotating is set, further entries are ignored; a timer clears it, and a reset clears it early
 * and arms the volume again.
 */
#include "game/machinery/camera/CameraAngleMachinery.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "game/ball/BallEntity.h"
#include "game/camera/CameraController.h"
#include "game/play/IStagePlay.h"

namespace game {

ENGINE_REGISTER(CameraAngleMachinery, BaseMachinery) {
    type.Field("rotateDuration", &CameraAngleMachinery::rotateDuration);
    type.Field("annexAngle", &CameraAngleMachinery::annexAngle);
    type.Field("disposable", &CameraAngleMachinery::disposable);
}

void CameraAngleMachinery::OnInit(PartManager* mgr, PartEntity* pe) {
    BaseMachinery::OnInit(mgr, pe);
    // Read once, so rotating the object later does not change the heading.
    _cameraAngle = transform()->eulerAngles().y;
}

void CameraAngleMachinery::SetOwnCollider(bool on) {
    if (engine::Collider* c = gameObject()->GetComponent<engine::Collider>()) c->SetEnabled(on);
}

void CameraAngleMachinery::OnTriggerEnter(engine::Collider* other) {
    if (!entity() || _isRotating || !other || !IStagePlay::HasInstance()) return;
    BallEntity* ball = IStagePlay::inst().currentBall();
    CameraController* camera = IStagePlay::inst().cameraController();
    if (!ball || !camera || other->gameObject() != ball->gameObject()) return;
    if (disposable) SetOwnCollider(false);
    // With a heading of 90 and an annexAngle of -45 the camera is asked for 45. A refused turn
    // leaves _isRotating unset and starts no timer.
    if (!camera->RotateTo(_cameraAngle + annexAngle, rotateDuration)) return;
    _isRotating = true;
    // The block lasts one second whatever rotateDuration is.
    rotatingTimer = Once(1.0f, [this] {
        rotatingTimer.reset();
        _isRotating = false;
    });
}

void CameraAngleMachinery::ResetAsync() {
    // Stopped before the handle is dropped, so a timer from the last attempt cannot clear the flag
    // during the next one.
    if (rotatingTimer) rotatingTimer->Stop();
    rotatingTimer.reset();
    _isRotating = false;
    SetOwnCollider(true);
    BaseMachinery::ResetAsync();
}

}  // namespace game
