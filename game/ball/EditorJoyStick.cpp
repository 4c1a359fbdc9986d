/*
 * Feeds the stage's push from the two input axes on a fixed-update timer. Start creates the timer,
 * and its callback Step reads the axes and passes them with the camera's yaw offset to AxesToPush,
 * which writes straight into the stage's fields. _keysHeld carries the previous step's state, so
 * that a release is noticed exactly once.
 */
#include "game/ball/EditorJoyStick.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/input/Input.h"
#include "game/ball/JoyStickMath.h"
#include "game/camera/CameraController.h"
#include "game/play/IStagePlay.h"
#include "game/timing/TimerManager.h"

namespace game {

bool EditorJoyStick::useKeyboard = true;

EditorJoyStick::~EditorJoyStick() {
    // The timer's callback captures this, so it must not run on after the object is gone.
    if (_fixedTimer) _fixedTimer->Stop();
}

bool EditorJoyStick::isRunning() const {
    return _fixedTimer && _fixedTimer->runing();
}

void EditorJoyStick::Start() {
    if (isRunning()) return;
    _keysHeld = false;
    _fixedTimer = TimerManager::inst().Forever(ETimerProvider::FixedUpdate, [this] { Step(); });
}

void EditorJoyStick::Stop() {
    if (_fixedTimer) _fixedTimer->Stop();
    _fixedTimer = nullptr;
    _keysHeld = false;
    if (IStagePlay::HasInstance()) IStagePlay::inst().forceDirection = glm::vec2(0.0f);
}

void EditorJoyStick::AxesToPush(const glm::vec2& axes, float offsetAngleDegrees, glm::vec2& forceDirection,
                                float& forceAngle) {
    // Diagonal input (1, 1) has length 1.41 and is capped to 1, so it pushes no harder than one
    // full axis. It falls in sector 2, which is 45 degrees before the offset.
    float strength = std::min(1.0f, glm::length(axes));
    if (strength <= 0.0f) {
        // forceAngle is left alone here and keeps its last value.
        forceDirection = glm::vec2(0.0f);
        return;
    }
    float alpha = JoyStickMath::PushAngle(JoyStickMath::Sector(axes), offsetAngleDegrees);
    forceDirection = glm::vec2(std::cos(alpha), std::sin(alpha)) * strength;
    forceAngle = alpha;
}

void EditorJoyStick::Step() {
    if (!IStagePlay::HasInstance()) return;
    IStagePlay& stage = IStagePlay::inst();
    glm::vec2 axes(engine::Input::GetAxis("Horizontal"), engine::Input::GetAxis("Vertical"));
    bool held = axes.x != 0.0f || axes.y != 0.0f;
    // Only the keys' own push is written (and dropped once when they are let go), so that the
    // on-screen joystick keeps working beside the keyboard.
    if (!held && !_keysHeld) return;
    _keysHeld = held;
    float offset = 0.0f;
    if (CameraController* cam = stage.cameraController()) offset = cam->offsetAngle;
    AxesToPush(axes, offset, stage.forceDirection, stage.forceAngle);
}

}  // namespace game
