// A steady scripted player for the shipped stages of the mechanism tests: the stage is loaded and
// entered by its record, then the ball is steered toward each waypoint in turn through the push the
// joystick writes, holding still at waypoints that ask for it (a button to wait on).
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "game/ball/BallEntity.h"
#include "game/camera/CameraManager.h"
#include "game/timing/TimerManager.h"
#include "tests/game/stage/StageTestSupport.h"

namespace mechtest {

struct Waypoint {
    float x, z;
    float hold = 0.0f;  // seconds to stay once reached
};

class StagePilotFixture : public stagetest::StageFixture {
protected:
    void EnterShipped(int id, const std::string& scene) {
        game::CameraManager::inst().Init();
        record.id = id;
        record.chapter = 1;
        record.scene = scene;
        DriveLikeStageState();
        ASSERT_TRUE(engine::SceneManager::LoadScene(scene));
        Start(game::StageManager::inst().Enter(&record, false, true));
        ASSERT_TRUE(
            RunUntil([] { return game::StageManager::inst().state() == game::StageState::Playing; }, 5.0f));
    }
    // True when the stage passed within `limit` seconds; `next` is the waypoint it was heading for.
    bool Drive(const std::vector<Waypoint>& route, float limit, std::size_t& next) {
        game::StageManager& stage = game::StageManager::inst();
        double holdUntil = -1.0;
        game::TimerHandle pilot = game::TimerManager::inst().Forever(game::ETimerProvider::FixedUpdate, [&] {
            game::BallEntity* ball = stage.currentBall();
            engine::Camera* cam = stage.currentCamera();
            if (!ball || !cam || next >= route.size()) return;
            glm::vec3 p = ball->transform()->position();
            glm::vec3 to = glm::vec3(route[next].x, p.y, route[next].z) - p;
            // A hold, once begun, ends by time alone: the ball may be taken meanwhile (a trap).
            if (holdUntil < 0.0 && glm::length(to) < 0.8f && next + 1 < route.size())
                holdUntil = engine::Time::time + route[next].hold;
            if (holdUntil >= 0.0 && engine::Time::time >= holdUntil) {
                ++next;
                holdUntil = -1.0;
            }
            glm::vec3 v = ball->GetVelocity();
            v.y = 0.0f;
            const float speed = holdUntil >= 0.0 ? 0.0f : 4.0f;
            glm::vec3 want = glm::length(to) > 1e-3f ? glm::normalize(to) * speed : glm::vec3(0.0f);
            glm::vec3 push = (want - v) * 0.6f;
            float strength = std::min(1.0f, glm::length(push));
            if (strength < 1e-3f) {
                stage.forceDirection = glm::vec2(0.0f);
                return;
            }
            float yaw = cam->transform()->eulerAngles().y * static_cast<float>(M_PI) / 180.0f;
            stage.forceAngle = std::atan2(push.z, push.x) + yaw;
            stage.forceDirection =
                glm::vec2(std::cos(stage.forceAngle), std::sin(stage.forceAngle)) * strength;
        });
        bool passed = RunUntil([&] { return stage.state() == game::StageState::Passed; }, limit);
        pilot->Stop();
        stage.forceDirection = glm::vec2(0.0f);
        return passed;
    }
    std::string Where() const {
        game::BallEntity* ball = game::StageManager::inst().currentBall();
        if (!ball) return "no ball";
        glm::vec3 p = ball->transform()->position();
        return std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z);
    }
    std::vector<std::size_t> MechanismsPerPart() const {
        std::vector<std::size_t> counts;
        for (const auto& p : game::StageManager::inst().partManager()->parts())
            counts.push_back(p->machineryAll().size());
        return counts;
    }
    game::StageConfig record;
};

}  // namespace mechtest
