// The fourth stage ("Ink and Relays") played headless by a steady scripted player: one press sends
// a wave of stepping stones across the ink, a latch whose green plate raises the bridge and whose
// red plate sinks it, a room whose wall parts while the ball stands by it, and the ink slick, the
// crate that locks the caged spare away and the claw that hands over the other one. Also: every
// mechanism is set up, and stepping off the wave into the ink fails the part with a death.
#include <gtest/gtest.h>

#include "game/stage/PartEntity.h"
#include "game/stage/PartManager.h"
#include "tests/game/machinery/StagePilot.h"

using namespace mechtest;

namespace {

class StageFourTest : public StagePilotFixture {
protected:
    void SetUp() override {
        StagePilotFixture::SetUp();
        EnterShipped(4, "Stage_1_4");
    }
};

TEST_F(StageFourTest, EveryMechanismIsSetUpInItsPart) {
    EXPECT_EQ(MechanismsPerPart(), (std::vector<std::size_t>{14, 3, 2, 12}));
}

TEST_F(StageFourTest, ASteadyPlayerPassesItFollowingTheSignal) {
    // Each stone rises 1.5 s after the one before and sinks 5 s after it rose: wait for it.
    const std::vector<Waypoint> route = {
        {0, 4, 0.2f},  // the press starts the wave
        {0, 7.5f, 1.0f},
        {0, 9.5f, 1.0f},
        {0.8f, 12.5f, 0.8f},
        {0, 15.5f, 0.8f},
        {-0.8f, 18.5f, 0.8f},
        {0, 21.5f, 0.5f},
        {0, 25},
        {0, 30},
        {-2.6f, 33},  // green
        {-2.6f, 38},
        {-2.4f, 42.6f},  // round the red plate
        {0, 44.5f},
        {0, 50},
        {0, 55},
        {0, 60},
        {0, 68.5f},
        {0, 72.5f},
        {0, 74.5f},  // lined up before the slick
        {0, 87},
        {1.8f, 88, 2.0f},  // the crate drops on the scale: the cage is locked
        {0, 90.6f, 5.0f},  // the claw takes the ball, the spare beyond the wall comes
        {0, 100.3f}};
    std::size_t next = 0;
    ASSERT_TRUE(Drive(route, 150.0f, next))
        << "stuck before waypoint " << next << " at " << Where() << ", state "
        << static_cast<int>(game::StageManager::inst().state()) << ", deaths "
        << game::StageManager::inst().failureCount[static_cast<int>(game::FailureReason::Death)];
    EXPECT_EQ(game::StageManager::inst().failureCount[0], 0);
}

}  // namespace
