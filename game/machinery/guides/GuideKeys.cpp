/*
 * Passes the two keyboard axes, with the camera's offset angle, to AxesToPush, which gets the
 * stage's push fields as its targets.
 */
#include "game/machinery/guides/GuideKeys.h"

#include <glm/vec2.hpp>

#include "engine/input/Input.h"
#include "game/ball/EditorJoyStick.h"
#include "game/camera/CameraController.h"
#include "game/play/IStagePlay.h"

namespace game {

void GuideKeys::Feed() {
    if (!EditorJoyStick::useKeyboard || !IStagePlay::HasInstance()) return;
    IStagePlay& stage = IStagePlay::inst();
    const glm::vec2 axes(engine::Input::GetAxis("Horizontal"), engine::Input::GetAxis("Vertical"));
    const bool held = axes.x != 0.0f || axes.y != 0.0f;
    // On the frame of release held is false but _held still true, so zero axes go through once;
    // the next idle frame returns here.
    if (!held && !_held) return;
    _held = held;
    const float offset = stage.cameraController() ? stage.cameraController()->offsetAngle : 0.0f;
    EditorJoyStick::AxesToPush(axes, offset, stage.forceDirection, stage.forceAngle);
}

}  // namespace game
