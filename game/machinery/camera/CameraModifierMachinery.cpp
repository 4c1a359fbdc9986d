/*
 * Applies a camera distance and elevation while the current ball is inside the volume.
 * _enterCounter counts its entries: the first pushes the modifier and the last exit fades it out.
 * _modifier is what is in effect, and fade is the latest transition the camera returned, kept so
 * that it can be removed at once. A reset or the part leaving drops both without a fade.
 */
#include "game/machinery/camera/CameraModifierMachinery.h"

#include <memory>

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeBuilder.h"
#include "game/ball/BallEntity.h"
#include "game/camera/CameraController.h"
#include "game/machinery/framework/MachineryMessages.h"
#include "game/play/IStagePlay.h"

namespace game {

ENGINE_REGISTER(CameraModifierMachinery, BaseMachinery) {
    type.Field("distance", &CameraModifierMachinery::distance);
    type.Field("elevation", &CameraModifierMachinery::elevation);
    type.Field("fadeInterval", &CameraModifierMachinery::fadeInterval);
    type.Handler(MachineryMessages::OnBallDestroy, &CameraModifierMachinery::OnBallDestroy);
}

namespace {
// Returns null outside a stage, so callers need a single null check.
CameraController* Camera() {
    return IStagePlay::HasInstance() ? IStagePlay::inst().cameraController() : nullptr;
}
BallEntity* CurrentBall() {
    return IStagePlay::HasInstance() ? IStagePlay::inst().currentBall() : nullptr;
}
}  // namespace

bool CameraModifierMachinery::IsCurrentBall(engine::Collider* other) const {
    BallEntity* ball = CurrentBall();
    return entity() && other && ball && other->gameObject() == ball->gameObject();
}

void CameraModifierMachinery::OnTriggerEnter(engine::Collider* other) {
    if (!IsCurrentBall(other)) return;
    // The ball may enter again before it has left: two entries give 2, one exit leaves 1, and the
    // modifier stays until the second exit.
    const bool first = _enterCounter == 0;
    ++_enterCounter;
    CameraController* camera = Camera();
    if (!first || _modifier || !camera) return;
    _modifier = std::make_shared<CameraModifier>();
    _modifier->distance = distance;
    // Relative to the camera's own pitch: 50 wanted with angleX at 40 gives 10.
    _modifier->elevation = elevation - camera->angleX;
    fade = camera->AddModifier(_modifier, fadeInterval);
}

void CameraModifierMachinery::OnTriggerExit(engine::Collider* other) {
    if (IsCurrentBall(other)) Leave();
}

void CameraModifierMachinery::OnBallDestroy(BallEntity* ball) {
    // A ball destroyed inside the volume may report no exit, so its destruction is counted as one.
    // The _modifier check ignores it when there is nothing to take back.
    if (entity() && _enterCounter > 0 && ball && ball == CurrentBall() && _modifier) Leave();
}

void CameraModifierMachinery::Leave() {
    // Read before the decrement: 1 means this exit empties the volume, while a stray exit at 0 is
    // not the last and changes nothing.
    const bool last = _enterCounter == 1;
    // An exit reported after a reset zeroed the count must not drive it below zero: the volume
    // would never push its modifier again.
    if (_enterCounter > 0) --_enterCounter;
    if (!last || !_modifier) return;
    if (CameraController* camera = Camera()) fade = camera->RemoveModifier(_modifier, fadeInterval);
    _modifier.reset();
}

// Removes the modifier and a transition still running with zero fade time, then zeroes the count
// so the next entry is a first one again.
void CameraModifierMachinery::DropAtOnce() {
    if (CameraController* camera = Camera()) {
        camera->RemoveModifier(_modifier, 0.0f);
        camera->RemoveModifier(fade, 0.0f);
    }
    _modifier.reset();
    fade.reset();
    _enterCounter = 0;
}

void CameraModifierMachinery::OnPartLeave() {
    DropAtOnce();
    BaseMachinery::OnPartLeave();
}

void CameraModifierMachinery::ResetAsync() {
    DropAtOnce();
    BaseMachinery::ResetAsync();
}

// Unlike DropAtOnce, this forgets the handles without asking the camera to remove them.
void CameraModifierMachinery::Clear() {
    _modifier.reset();
    fade.reset();
    _enterCounter = 0;
    BaseMachinery::Clear();
}

}  // namespace game
