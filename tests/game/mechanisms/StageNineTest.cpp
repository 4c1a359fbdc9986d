// Stage 9 (Stage_2_4): the last part's cross guns fire over their lanes on a beat, so a ball that
// waits between two lanes is safe and one that stops in a lane is shot. Its replay is played by the
// replay test with every stage.
#include <gtest/gtest.h>

#include "engine/scene/Transform.h"
#include "game/ball/BallEntity.h"
#include "game/camera/CameraManager.h"
#include "game/data/GameConfig.h"
#include "game/stage/PartEntity.h"
#include "tests/game/stage/StageTestSupport.h"

using namespace stagetest;
using game::StageManager;
using game::StageState;

namespace {

class StageNineTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        game::CameraManager::inst().Init();
        EnterShippedStage(9, "Stage_2_4");
        RunSeconds(0.2f);
    }
    // Puts the ball at rest at `p`.
    void HoldAt(const glm::vec3& p) {
        game::BallEntity* ball = StageManager::inst().currentBall();
        ball->transform()->SetPosition(p);
        ball->SetVelocity(glm::vec3(0.0f));
    }
};

TEST_F(StageNineTest, TheCrossGunsSpareABallBetweenLanesAndShootOneInALane) {
    HoldAt({0.0f, 0.5f, 69.5f});
    RunSeconds(0.5f);
    ASSERT_EQ(StageManager::inst().currentPart()->rootGo()->name(), "Part_4");
    // Between the first two lanes for several beats of both guns.
    for (int i = 0; i < 30; ++i) {
        HoldAt({0.0f, 0.5f, 77.0f});
        RunSeconds(0.2f);
    }
    EXPECT_FALSE(StageManager::inst().prepareFailure);
    // In the second gun's lane the next shot finds it.
    HoldAt({0.0f, 0.5f, 80.0f});
    ASSERT_TRUE(RunUntil([] { return StageManager::inst().state() == StageState::Failure; }, 8.0f));
    EXPECT_EQ(StageManager::inst().lastFailureReason, game::FailureReason::Death);
}

}  // namespace
