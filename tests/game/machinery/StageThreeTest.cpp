// The third stage played headless by a steady scripted player: a thin plank that a stone ball
// breaks (swap it for wood at the cradle first), then a wall with no way round (feed the ball to the
// trap and play on with the spare held beyond it, turned to paper by the gate), a plank only paper
// crosses, a station that turns the ball to stone, a trapdoor it breaks and a launcher over a gap.
#include <gtest/gtest.h>

#include "game/ball/BallEntity.h"
#include "game/stage/PartEntity.h"
#include "game/stage/PartManager.h"
#include "tests/game/machinery/StagePilot.h"

using namespace mechtest;

namespace {

class StageThreeTest : public StagePilotFixture {
protected:
    void SetUp() override {
        StagePilotFixture::SetUp();
        EnterShipped(3, "Stage_1_3");
    }
};

TEST_F(StageThreeTest, EveryMechanismIsSetUpInItsPart) {
    EXPECT_EQ(MechanismsPerPart(), (std::vector<std::size_t>{3, 4, 6}));
    EXPECT_EQ(game::StageManager::inst().currentBall()->type, game::EBallType::Stone);
}

TEST_F(StageThreeTest, ASteadyPlayerPassesItSwappingAndFeedingTheTrap) {
    const std::vector<Waypoint> route = {
        {-1.8f, 6.9f},  // the cradle: stone for wood
        {0, 10},          {0, 15.5f},    {0, 21},
        {0, 27},          {0, 31, 6.0f},  // the trap: the spare comes beyond the wall
        {0, 41},          {0, 44.5f},    {0, 49.5f},
        {0, 53},          {0, 60.5f},  // paper over the paper plank
        {0, 63.5f, 2.5f},              // the station turns it to stone
        {0, 67.5f, 2.0f},              // which breaks the trapdoor
        {0, 71},          {0, 76},     // the launcher throws it over the gap
        {0, 84}};
    std::size_t next = 0;
    ASSERT_TRUE(Drive(route, 150.0f, next))
        << "stuck before waypoint " << next << " at " << Where() << ", failures "
        << game::StageManager::inst().failureCount[0] << "/" << game::StageManager::inst().failureCount[1]
        << "/" << game::StageManager::inst().failureCount[2] << "/"
        << game::StageManager::inst().failureCount[3];
    EXPECT_EQ(game::StageManager::inst().currentBall()->type, game::EBallType::Stone);
}

}  // namespace

namespace {

TEST_F(StageThreeTest, TheStoneBallBreaksThePlankAndFalls) {
    const std::vector<Waypoint> route = {{0, 10}, {0, 15.5f}, {0, 21}, {0, 23}};
    std::size_t next = 0;
    EXPECT_FALSE(Drive(route, 8.0f, next));
    EXPECT_EQ(game::StageManager::inst().failureCount[static_cast<int>(game::FailureReason::Fall)], 1);
}

}  // namespace
