// Stage 8 (Stage_2_3): each part's hazard really threatens a ball that stops in its reach, the
// crate wall gives way to a touch, and the zig-zag's cover walls shield a ball that waits behind them. Its
// replay is played by the replay test with every stage.
#include <gtest/gtest.h>

#include "engine/scene/Transform.h"
#include "game/ball/BallEntity.h"
#include "game/camera/CameraManager.h"
#include "game/data/GameConfig.h"
#include "game/mechanisms/boss/RandomExplodeMachinery.h"
#include "game/mechanisms/boss/TimeBombMachinery.h"
#include "game/stage/PartEntity.h"
#include "game/stage/PartManager.h"
#include "tests/game/stage/StageTestSupport.h"

using namespace stagetest;
using game::StageManager;
using game::StageState;

namespace {

class StageEightTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        game::CameraManager::inst().Init();
        EnterShippedStage(8, "Stage_2_3");
        RunSeconds(0.2f);
    }
    // Puts the ball at rest at `p` and keeps it there.
    void HoldAt(const glm::vec3& p) {
        game::BallEntity* ball = StageManager::inst().currentBall();
        ball->transform()->SetPosition(p);
        ball->SetVelocity(glm::vec3(0.0f));
    }
};

TEST_F(StageEightTest, TheTurretKillsABallThatStopsInItsReach) {
    HoldAt({0.0f, 0.5f, 10.0f});
    ASSERT_TRUE(RunUntil([] { return StageManager::inst().prepareFailure; }, 4.0f));
    ASSERT_TRUE(RunUntil([] { return StageManager::inst().state() == StageState::Failure; }, 4.0f));
    EXPECT_EQ(StageManager::inst().lastFailureReason, game::FailureReason::Death);
}

TEST_F(StageEightTest, TheBombTicksFromPartTwosCheckpointAndTheCrateWallBlowsApart) {
    HoldAt({0.0f, 0.5f, 22.0f});
    ASSERT_TRUE(RunUntil([] { return StageManager::inst().currentBomb() != nullptr; }, 2.0f));
    auto* bomb = dynamic_cast<game::TimeBombMachinery*>(StageManager::inst().currentBomb());
    ASSERT_NE(bomb, nullptr);
    EXPECT_TRUE(bomb->activated());
    HoldAt({0.0f, 0.5f, 30.6f});
    RunSeconds(1.5f);
    engine::Transform* pieces = StageManager::inst().partManager()->parts()[1]->rootGo()->transform()->Find(
        "Component/CrateWall/Pieces");
    ASSERT_NE(pieces, nullptr);
    EXPECT_GT(pieces->GetChild(0)->position().y, 5.0f);
    // Standing still until the countdown ends fails the part.
    ASSERT_TRUE(RunUntil([] { return StageManager::inst().state() == StageState::Failure; }, 16.0f));
    EXPECT_EQ(StageManager::inst().lastFailureReason, game::FailureReason::Fall);
}

TEST_F(StageEightTest, TheRainOfShotsKillsABallThatStopsUnderIt) {
    HoldAt({0.0f, 0.5f, 45.0f});
    RunSeconds(0.5f);
    HoldAt({0.0f, 0.5f, 54.0f});
    ASSERT_TRUE(RunUntil([] { return StageManager::inst().state() == StageState::Failure; }, 8.0f));
    EXPECT_EQ(StageManager::inst().lastFailureReason, game::FailureReason::Death);
}

TEST_F(StageEightTest, TheZigZagTurretSparesABallBehindCoverAndKillsOneInAGap) {
    HoldAt({0.0f, 0.5f, 67.0f});
    RunSeconds(0.5f);
    // Behind the last cover wall, several shots long: the crates take them.
    for (int i = 0; i < 30; ++i) {
        HoldAt({1.0f, 0.5f, 92.5f});
        RunSeconds(0.2f);
    }
    EXPECT_FALSE(StageManager::inst().prepareFailure);
    // In that wall's gap the turret has a clear line.
    HoldAt({-2.1f, 0.5f, 94.6f});
    ASSERT_TRUE(RunUntil([] { return StageManager::inst().state() == StageState::Failure; }, 8.0f));
    EXPECT_EQ(StageManager::inst().lastFailureReason, game::FailureReason::Death);
}

TEST_F(StageEightTest, TheTowerTurretSeesIntoTheGapsOfTheWallsNearIt) {
    // The gaps of walls three, four and five, each on its own life.
    const glm::vec3 gaps[] = {{2.1f, 0.5f, 87.0f}, {-2.1f, 0.5f, 94.0f}, {2.1f, 0.5f, 101.0f}};
    for (const glm::vec3& gap : gaps) {
        SCOPED_TRACE(gap.z);
        HoldAt({0.0f, 0.5f, 67.0f});
        RunSeconds(0.5f);
        ASSERT_FALSE(StageManager::inst().prepareFailure);
        HoldAt(gap);
        ASSERT_TRUE(RunUntil([] { return StageManager::inst().state() == StageState::Failure; }, 8.0f));
        EXPECT_EQ(StageManager::inst().lastFailureReason, game::FailureReason::Death);
        ASSERT_TRUE(RunUntil([] { return StageManager::inst().state() == StageState::Playing; }, 8.0f));
    }
}

}  // namespace
