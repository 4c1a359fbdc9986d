// Play on the first stage for a benchmark: the stage entered as the Stage game state enters it
// (played as soon as it is loaded), and the ball pushed round in circles on the first floor through
// the same path the joystick feeds, put back on the floor whenever it strays.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cmath>

#include "bench/support/GameBoot.h"
#include "engine/app/MainLoop.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "game/ball/BallEntity.h"
#include "game/data/StageConfig.h"
#include "game/stage/StageManager.h"

namespace benchsupport {

constexpr float kStageFrame = 0.02f;  // one fixed step a frame

// Enters stage 1 with `driver` running its routine (the driver also forwards the timers, as the
// game's entry component does) and runs frames until play has begun; false when it never does.
inline bool EnterFirstStageAndPlay(engine::Behaviour* driver) {
    static game::StageConfig record;
    record.id = 1;
    record.scene = "Stage_1_1";
    game::StageManager& stage = game::StageManager::inst();
    stage.StateChanged.AddListener([](game::StageState s) {
        if (s == game::StageState::Loaded) game::StageManager::inst().Play(true);
    });
    engine::StartRoutine(driver, stage.Enter(&record, false, false));
    for (int i = 0; i < 300 && stage.state() != game::StageState::Playing; ++i)
        engine::MainLoop::Get().Frame(kStageFrame);
    return stage.state() == game::StageState::Playing;
}

// Circles on the first floor: the push turns slowly, so the ball keeps rolling and touching.
inline void SteerInCircles(int frame) {
    game::StageManager& stage = game::StageManager::inst();
    float a = static_cast<float>(frame) * 0.03f;
    stage.forceAngle = a;
    stage.forceDirection = glm::vec2(std::cos(a), std::sin(a)) * 0.5f;
    if (game::BallEntity* ball = stage.currentBall()) {
        glm::vec3 p = ball->transform()->position();
        if (p.y < -1.0f || std::fabs(p.x) > 2.5f || p.z < -1.0f || p.z > 12.0f) {
            ball->transform()->SetPosition({0.0f, 0.6f, 5.0f});
            ball->SetVelocity(glm::vec3(0.0f));
        }
    }
}

}  // namespace benchsupport
