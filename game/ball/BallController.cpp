/*
 * Runs the push from a repeating physics timer. Step() skips the work while control is paused or
 * there is no stage or ball; UpdateControl() turns the stage's force direction and angle into a
 * world force. The pause count is separate from the timer, so stopping does not free the control.
 */
#include "game/ball/BallController.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "game/ball/BallEntity.h"
#include "game/play/IStagePlay.h"
#include "game/timing/TimerManager.h"

namespace game {

BallController::~BallController() {
    // The timer's callback holds a bare this pointer, so it must not outlive the controller.
    if (_fixedUpdateTimer) _fixedUpdateTimer->Stop();
}

bool BallController::isRunning() const {
    return _fixedUpdateTimer && _fixedUpdateTimer->runing();
}

void BallController::Start() {
    if (isPaused()) ControlPaused.Invoke(0);
    _pauseCounter = 0;
    // A running timer is kept; a second one would push twice in each step.
    if (!isRunning())
        _fixedUpdateTimer = TimerManager::inst().Forever(ETimerProvider::FixedUpdate, [this] { Step(); });
}

void BallController::Stop() {
    if (_fixedUpdateTimer) _fixedUpdateTimer->Stop();
    _fixedUpdateTimer = nullptr;
}

void BallController::pauseControl() {
    // Listeners hear only the first pause and the last resume, not the nested ones between.
    if (++_pauseCounter == 1) ControlPaused.Invoke(1);
}

void BallController::resumeControl() {
    if (_pauseCounter <= 0) {
        // Start() frees every pause, so a holder resuming afterwards finds nothing to resume.
        engine::Log::Info("BallController", "resumeControl without a pause is ignored");
        return;
    }
    if (--_pauseCounter == 0) ControlPaused.Invoke(0);
}

void BallController::Step() {
    if (isPaused() || !IStagePlay::HasInstance() || !IStagePlay::inst().currentBall()) return;
    UpdateControl();
}

void BallController::UpdateControl() {
    IStagePlay& stage = IStagePlay::inst();
    glm::vec2 direction = stage.forceDirection;
    if (glm::dot(direction, direction) <= 0.000001f) return;
    float yaw = 0.0f;
    if (engine::Camera* cam = stage.currentCamera())
        yaw = engine::EulerYFromQuat(cam->transform()->rotation());
    // The angle is in radians, the yaw in degrees. An angle of π/2 pushes along +Z at yaw 0 and
    // along +X at yaw 90. The input's length scales the push.
    float a = stage.forceAngle - yaw * static_cast<float>(M_PI) / 180.0f;
    if (BallEntity* ball = stage.currentBall())
        ball->AddForce(glm::vec3(std::cos(a), 0.0f, std::sin(a)) * glm::length(direction));
}

}  // namespace game
