// The second stage ("The Button Row") played headless by a steady scripted player: the button that
// lowers the first bridge, the held button whose bridge lasts as long as it was held, and the two
// toggles that must both be lit for the last bridge. Also: every mechanism of the stage is set up.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "game/ball/BallEntity.h"
#include "game/camera/CameraManager.h"
#include "game/machinery/framework/BaseMachinery.h"
#include "game/stage/PartEntity.h"
#include "game/stage/PartManager.h"
#include "game/timing/TimerManager.h"
#include "tests/game/stage/StageTestSupport.h"

using namespace stagetest;
using game::StageManager;
using game::StageState;

namespace {

struct Waypoint {
    float x, z;
    float hold = 0.0f;  // seconds to stay once reached
};

class StageTwoTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        game::CameraManager::inst().Init();
        record.id = 2;
        record.chapter = 1;
        record.scene = "Stage_1_2";
        DriveLikeStageState();
        ASSERT_TRUE(engine::SceneManager::LoadScene("Stage_1_2"));
        Start(StageManager::inst().Enter(&record, false, true));
        ASSERT_TRUE(RunUntil([] { return StageManager::inst().state() == StageState::Playing; }, 5.0f));
    }
    // Steers toward each waypoint through the push the joystick writes.
    bool Drive(const std::vector<Waypoint>& route, float limit, std::size_t& next) {
        StageManager& stage = StageManager::inst();
        double holdUntil = -1.0;
        game::TimerHandle pilot = game::TimerManager::inst().Forever(game::ETimerProvider::FixedUpdate, [&] {
            game::BallEntity* ball = stage.currentBall();
            engine::Camera* cam = stage.currentCamera();
            if (!ball || !cam || next >= route.size()) return;
            glm::vec3 p = ball->transform()->position();
            glm::vec3 to = glm::vec3(route[next].x, p.y, route[next].z) - p;
            if (glm::length(to) < 0.8f && next + 1 < route.size()) {
                if (holdUntil < 0.0) holdUntil = engine::Time::time + route[next].hold;
                if (engine::Time::time >= holdUntil) {
                    ++next;
                    holdUntil = -1.0;
                }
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
        bool passed = RunUntil([&] { return stage.state() == StageState::Passed; }, limit);
        pilot->Stop();
        stage.forceDirection = glm::vec2(0.0f);
        return passed;
    }
    game::StageConfig record;
};

TEST_F(StageTwoTest, EveryMechanismIsSetUpInItsPart) {
    StageManager& stage = StageManager::inst();
    const auto& parts = stage.partManager()->parts();
    ASSERT_EQ(parts.size(), 3u);
    std::vector<std::size_t> counts;
    for (const auto& p : parts) counts.push_back(p->machineryAll().size());
    EXPECT_EQ(counts, (std::vector<std::size_t>{2, 2, 5}));
}

TEST_F(StageTwoTest, ASteadyPlayerPassesItPressingEachButtonInTurn) {
    const std::vector<Waypoint> route = {
        {2, 9, 0.3f},                                              // the button lowers the first bridge
        {0, 12},       {0, 17}, {0, 21},    {-1.8f, 26.5f, 5.0f},  // held: the bridge comes after 4 s and
                                                                   // lasts as long as it was held
        {0, 30},       {0, 35}, {0, 40.5f}, {-1.8f, 46, 0.3f},    {1.8f, 50, 0.3f},  // both toggles lit
        {0, 52, 1.0f}, {0, 57}, {0, 63}};
    std::size_t next = 0;
    const bool passed = Drive(route, 120.0f, next);
    game::BallEntity* ball = StageManager::inst().currentBall();
    ASSERT_TRUE(passed) << "stuck before waypoint " << next << " at "
                        << (ball ? ball->transform()->position().x : 0) << ", "
                        << (ball ? ball->transform()->position().y : 0) << ", "
                        << (ball ? ball->transform()->position().z : 0);
    EXPECT_EQ(StageManager::inst().failureCount[0], 0);
}

}  // namespace
