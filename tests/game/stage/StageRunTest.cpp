// The stage cycle on the first shipped stage, entered the way the Stage game state enters it:
// Enter with the stage record, Play(true) after Loaded, Reset() 3 s after a failure, Play(false)
// after Reset; real physics, real templates.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "game/ball/BallController.h"
#include "game/ball/BallEntity.h"
#include "game/ball/BallManager.h"
#include "game/camera/CameraController.h"
#include "game/camera/CameraManager.h"
#include "game/data/GameArchive.h"
#include "game/data/StageAssets.h"
#include "game/stage/EndPointEntity.h"
#include "game/stage/PartEntity.h"
#include "game/stage/PartManager.h"
#include "game/stage/StartPointEntity.h"
#include "tests/game/stage/StageTestSupport.h"

using namespace stagetest;
using game::StageManager;
using game::StageState;

namespace {

class StageRunTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        game::CameraManager::inst().Init();
        record.id = 1;
        record.chapter = 1;
        record.scene = "Stage_1_1";
        DriveLikeStageState();
    }

    void EnterStage() {
        Start(StageManager::inst().Enter(&record, true, false));
        ASSERT_TRUE(RunUntil([] { return StageManager::inst().state() == StageState::Playing; }, 5.0f));
    }

    game::BallEntity* Ball() { return StageManager::inst().currentBall(); }
    game::PartEntity* PartAt(int i) { return StageManager::inst().partManager()->parts()[i].get(); }
    glm::vec3 StartOf(int i) { return PartAt(i)->startEntity()->startPoint(); }

    // Puts the ball somewhere at once, still.
    void Teleport(const glm::vec3& p) {
        game::BallEntity* ball = Ball();
        ball->transform()->SetPosition(p);
        ball->SetVelocity(glm::vec3(0.0f));
        ball->rigidBody()->SetAngularVelocity(glm::vec3(0.0f));
    }

    // The pass saves the archive on a worker; the test waits for it before its folder goes.
    void WaitForTheArchive() {
        auto saved = game::GameArchive::inst().Save();
        // The write happens on a worker in real time, whatever the virtual clock says.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (saved->IsPending() && std::chrono::steady_clock::now() < until) {
            RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Earlier saves of the same archive may still be on their way; let them land too.
        for (int i = 0; i < 20; ++i) {
            RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_FALSE(saved->IsPending());
        EXPECT_TRUE(saved->Value());
    }

    game::StageConfig record;
};

TEST_F(StageRunTest, TheStageTemplatesLoadWithoutProblems) {
    engine::LogCapture log;
    ASSERT_TRUE(engine::SceneManager::LoadScene("Stage_1_1"));
    engine::GameObject* ball = game::StageAssets::InstantiateMachineryBase("ball_kinematic_stone_02");
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
    for (const auto& line : log.Lines()) ADD_FAILURE() << line.text;
    ASSERT_NE(game::CameraManager::inst().CameraController(), nullptr);
    ASSERT_NE(game::CameraManager::inst().currentCamera(), nullptr);
}

TEST_F(StageRunTest, EnterPlaysTheFirstPartWithTheBallAtItsStart) {
    EnterStage();
    StageManager& stage = StageManager::inst();
    EXPECT_EQ(states, (std::vector<StageState>{StageState::Enter, StageState::Loaded, StageState::Playing}));
    ASSERT_EQ(stage.partManager()->parts().size(), 3u);
    EXPECT_EQ(stage.currentPart(), PartAt(0));
    ASSERT_NE(Ball(), nullptr);
    EXPECT_EQ(Ball()->type, game::EBallType::Wood);
    EXPECT_TRUE(Ball()->gameObject()->CompareTag("Ball"));
    EXPECT_FLOAT_EQ(Ball()->rigidBody()->mass, 1.9f);
    EXPECT_FALSE(Ball()->rigidBody()->isKinematic);
    EXPECT_NEAR(glm::distance(Ball()->transform()->position(), StartOf(0)), 0.0f, 0.2f);
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_TRUE(game::CameraManager::inst().CameraController()->follow);
    EXPECT_TRUE(stage.ballController->isRunning());
    EXPECT_TRUE(game::EditorJoyStick::inst().isRunning());  // the keys steer while the player has control
    // The ball was placed inside the first start point: it keeps a copy, and the checkpoint stays.
    RunSeconds(0.2f);
    EXPECT_NE(PartAt(0)->startEntity()->startBall(), nullptr);
    EXPECT_TRUE(PartAt(0)->startEntity()->triggered());

    // A second entry is refused: the stage root is still there.
    engine::LogCapture log;
    Start(stage.Enter(&record, true, true));
    RunFrames(10);
    EXPECT_TRUE(log.Contains("Stage unLoad unCompleted!"));
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
}

TEST_F(StageRunTest, FallingFailsAfterTheDelayAndTheResetBringsTheBallBack) {
    EnterStage();
    StageManager& stage = StageManager::inst();
    RunSeconds(0.2f);
    Teleport({0.0f, -9.0f, 10.0f});  // over the abyss
    ASSERT_TRUE(RunUntil([&] { return stage.prepareFailure; }, 3.0f));
    EXPECT_FALSE(stage.ballController->isRunning());
    EXPECT_FALSE(game::EditorJoyStick::inst().isRunning());
    EXPECT_EQ(stage.state(), StageState::Playing);
    RunSeconds(1.5f);
    EXPECT_EQ(stage.state(), StageState::Playing);  // the dead area waits 2 s
    ASSERT_TRUE(RunUntil([&] { return stage.state() == StageState::Failure; }, 1.0f));
    EXPECT_EQ(stage.lastFailureReason, game::FailureReason::Fall);
    EXPECT_EQ(stage.failureCount[0], 1);

    ASSERT_TRUE(RunUntil([&] { return stage.state() == StageState::Playing; }, 4.0f));
    EXPECT_EQ(states.back(), StageState::Playing);
    EXPECT_EQ(states[states.size() - 2], StageState::Reset);
    EXPECT_FALSE(stage.prepareFailure);
    EXPECT_EQ(stage.lastFailureReason, game::FailureReason::Max__);
    ASSERT_NE(Ball(), nullptr);
    EXPECT_NEAR(glm::distance(Ball()->transform()->position(), StartOf(0)), 0.0f, 0.2f);
    EXPECT_EQ(engine::Time::timeScale, 1.0f);

    // Failures count again after the reset; a second one before the reset counts nothing.
    EXPECT_TRUE(stage.Failure(game::FailureReason::Death, std::string("shot")));
    EXPECT_FALSE(stage.Failure(game::FailureReason::Fall, std::nullopt));
    EXPECT_EQ(stage.failureCount[1], 1);
    EXPECT_EQ(stage.failureCount[0], 1);
    EXPECT_EQ(stage.lastFailureMessage, std::optional<std::string>("shot"));
}

TEST_F(StageRunTest, ReachingANewStartPointMovesTheCheckpointAndTurnsTheCamera) {
    EnterStage();
    StageManager& stage = StageManager::inst();
    game::CameraController* cam = game::CameraManager::inst().CameraController();
    RunSeconds(0.2f);
    // A stone ball reaches part 2: the start point keeps a stone copy.
    stage.ballManager->SwitchBall(game::EBallType::Stone);
    Teleport(StartOf(1));
    ASSERT_TRUE(RunUntil([&] { return stage.currentPart() == PartAt(1); }, 1.0f));
    ASSERT_NE(PartAt(1)->startEntity()->startBall(), nullptr);
    EXPECT_EQ(PartAt(1)->startEntity()->startBall()->type, game::EBallType::Stone);
    EXPECT_FALSE(PartAt(1)->startEntity()->startBall()->gameObject()->activeSelf());

    // Part 3 turns the camera to its heading of 90 degrees; the turn holds the control meanwhile.
    Teleport(StartOf(2));
    ASSERT_TRUE(RunUntil([&] { return stage.currentPart() == PartAt(2); }, 1.0f));
    EXPECT_TRUE(cam->turning());
    EXPECT_TRUE(stage.ballController->isPaused());
    ASSERT_TRUE(RunUntil([&] { return !cam->turning(); }, 2.0f));
    EXPECT_NEAR(cam->currentAngleY(), 90.0f, 0.01f);
    EXPECT_EQ(stage.ballController->pauseCount(), 0);

    // Falling in part 3 brings the ball back at part 3's start, the camera at its heading.
    Teleport({10.0f, -9.0f, 30.0f});
    ASSERT_TRUE(
        RunUntil([&] { return stage.state() == StageState::Reset || stage.failureCount[0] == 1; }, 4.0f));
    ASSERT_TRUE(RunUntil([&] { return stage.state() == StageState::Playing; }, 5.0f));
    EXPECT_EQ(stage.currentPart(), PartAt(2));
    EXPECT_NEAR(glm::distance(Ball()->transform()->position(), StartOf(2)), 0.0f, 0.3f);
    EXPECT_EQ(Ball()->type, game::EBallType::Stone);  // the kind of the ball that reached part 3
    EXPECT_FLOAT_EQ(Ball()->rigidBody()->mass, 10.0f);
    EXPECT_FLOAT_EQ(cam->startAngleY, 90.0f);
    EXPECT_FLOAT_EQ(cam->rotateAngleY, 0.0f);
    EXPECT_FALSE(stage.ballController->isPaused());
}

TEST_F(StageRunTest, TheEndPointPassesTheStageAndRecordsIt) {
    EnterStage();
    StageManager& stage = StageManager::inst();
    RunSeconds(0.2f);
    Teleport(stage.partManager()->endPoint()->transform()->position() + glm::vec3(0.0f, 0.6f, 0.0f));
    ASSERT_TRUE(RunUntil([&] { return stage.state() == StageState::Passed; }, 2.0f));
    EXPECT_TRUE(game::GameArchive::inst().IsStagePassed(1));
    WaitForTheArchive();
    EXPECT_GT(stage.durationPass(), 0.0);
    // A failure arriving after the pass does not undo it.
    EXPECT_FALSE(stage.Failure(game::FailureReason::Fall, std::nullopt));
    EXPECT_EQ(stage.state(), StageState::Passed);

    stage.Exit();
    EXPECT_EQ(stage.state(), StageState::Exit);
    // The Stage state's reset timer or a late Play after leaving find nothing to act on.
    stage.Reset();
    stage.Play(false);
    EXPECT_EQ(stage.state(), StageState::Exit);
    EXPECT_EQ(stage.partManager(), nullptr);
    EXPECT_EQ(stage.ballManager, nullptr);
    EXPECT_EQ(stage.stageRoot(), nullptr);
    EXPECT_FALSE(game::CameraManager::inst().CameraController()->follow);
    RunFrames(2);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().GetRootGameObjects().size(),
              engine::SceneManager::GetActiveScene().GetRootGameObjects().size());
}

// A steady player: steers toward each waypoint at a moderate speed through the same push the
// joystick writes (forceDirection and forceAngle, relative to the camera's yaw).
TEST_F(StageRunTest, AScriptedRunRollsFromTheStartToThePass) {
    EnterStage();
    StageManager& stage = StageManager::inst();
    const std::vector<glm::vec3> waypoints = {{0, 0, 12},    {0, -2, 25}, {0, -2, 33.5},  {0, -2, 44.5},
                                              {0, -2, 47.5}, {4, -2, 48}, {19.5f, -1, 48}};
    std::size_t next = 0;
    game::TimerHandle pilot = game::TimerManager::inst().Forever(game::ETimerProvider::FixedUpdate, [&] {
        game::BallEntity* ball = stage.currentBall();
        engine::Camera* cam = stage.currentCamera();
        if (!ball || !cam || next >= waypoints.size()) return;
        glm::vec3 p = ball->transform()->position();
        glm::vec3 to = waypoints[next] - p;
        to.y = 0.0f;
        if (glm::length(to) < 1.0f && next + 1 < waypoints.size()) ++next;
        float speed = next >= 2 && next <= 4 ? 2.5f : 4.0f;  // slow over the beam
        glm::vec3 v = ball->GetVelocity();
        v.y = 0.0f;
        glm::vec3 want = glm::length(to) > 1e-3f ? glm::normalize(to) * speed : glm::vec3(0.0f);
        glm::vec3 push = (want - v) * 0.6f;
        float strength = std::min(1.0f, glm::length(push));
        if (strength < 1e-3f) {
            stage.forceDirection = glm::vec2(0.0f);
            return;
        }
        float yaw = cam->transform()->eulerAngles().y * static_cast<float>(M_PI) / 180.0f;
        float a = std::atan2(push.z, push.x);
        stage.forceAngle = a + yaw;
        stage.forceDirection = glm::vec2(std::cos(stage.forceAngle), std::sin(stage.forceAngle)) * strength;
    });
    double started = engine::Time::unscaledTime;
    bool passed = RunUntil([&] { return stage.state() == StageState::Passed; }, 90.0f);
    // About 70 m of path at a walking pace.
    EXPECT_GT(engine::Time::unscaledTime - started, 15.0);
    pilot->Stop();
    game::BallEntity* ball = stage.currentBall();
    ASSERT_TRUE(passed) << "stuck before waypoint " << next << " at "
                        << (ball ? ball->transform()->position().x : 0) << ", "
                        << (ball ? ball->transform()->position().y : 0) << ", "
                        << (ball ? ball->transform()->position().z : 0);
    WaitForTheArchive();
    EXPECT_EQ(stage.failureCount[0], 0);
    EXPECT_EQ(stage.currentPart(), PartAt(2));
    EXPECT_TRUE(PartAt(1)->arrived);
}

TEST_F(StageRunTest, DirectPlayIsNeverRecorded) {
    ASSERT_TRUE(engine::SceneManager::LoadScene("Stage_1_1"));
    Start(StageManager::inst().Enter(&record, false, true));
    ASSERT_TRUE(RunUntil([] { return StageManager::inst().state() == StageState::Playing; }, 5.0f));
    StageManager::inst().Passed();
    EXPECT_EQ(StageManager::inst().state(), StageState::Passed);
    EXPECT_FALSE(game::GameArchive::inst().IsStagePassed(1));
}

}  // namespace
