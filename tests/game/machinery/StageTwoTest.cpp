// The second stage ("The Button Row") played headless by a steady scripted player: the button that
// lowers the first bridge, the held button whose bridge lasts as long as it was held, and the two
// toggles that must both be lit for the third bridge, the lever that lifts the gate and the two
// crates dropped in the order the lamps showed. Also: every mechanism of the stage is set up.
#include <gtest/gtest.h>

#include "game/stage/PartEntity.h"
#include "game/stage/PartManager.h"
#include "tests/game/machinery/StagePilot.h"

using namespace mechtest;

namespace {

class StageTwoTest : public StagePilotFixture {
protected:
    void SetUp() override {
        StagePilotFixture::SetUp();
        EnterShipped(2, "Stage_1_2");
    }
};

TEST_F(StageTwoTest, EveryMechanismIsSetUpInItsPart) {
    EXPECT_EQ(MechanismsPerPart(), (std::vector<std::size_t>{2, 2, 5, 12}));
}

TEST_F(StageTwoTest, ASteadyPlayerPassesItPressingEachButtonInTurn) {
    const std::vector<Waypoint> route = {
        {2, 9, 0.3f},  // the button lowers the first bridge
        {0, 12},           {0, 17},
        {0, 21},           {-1.8f, 26.5f, 5.0f},  // held: the bridge comes after 4 s
        {0, 30},           {0, 35},
        {0, 40.5f},        {-1.8f, 46, 0.3f},  // both toggles lit
        {1.8f, 50, 0.3f},  {0, 52, 1.0f},
        {0, 57},           {0, 63},
        {-1.0f, 67, 0.5f},  // the lever's green plate lifts the gate
        {0, 72, 3.5f},      // the lamps light, the right one first
        {1.6f, 76, 2.0f},   // its crate drops on its scale first
        {-1.6f, 76, 2.0f}, {0, 79},
        {0, 84},           {0, 90}};
    std::size_t next = 0;
    ASSERT_TRUE(Drive(route, 120.0f, next)) << "stuck before waypoint " << next << " at " << Where();
    EXPECT_EQ(game::StageManager::inst().failureCount[0], 0);
}

}  // namespace
