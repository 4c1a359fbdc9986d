// The fourth stage ("Ink and Relays") played headless by a steady scripted player: one press sends
// a wave of stepping stones across the ink, a latch whose green plate raises the bridge and whose
// red plate sinks it, a room whose wall parts while the ball stands by it, and the ink slick, the
// crate that locks the caged spare away and the claw that hands over the other one. Also: every
// mechanism is set up, a wave missed can be called again from the start platform, and a player who
// keeps rolling off the slick into the ink is given guide rails along it from the second reset on.
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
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
    static engine::GameObject* Object(const std::string& path) {
        for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
            if (engine::Transform* t = root->transform()->Find(path)) return t->gameObject();
        return nullptr;
    }
    void PutBall(glm::vec3 at) {
        game::BallEntity* ball = game::StageManager::inst().currentBall();
        ASSERT_NE(ball, nullptr);
        ball->transform()->SetPosition(at);
        ball->SetVelocity(glm::vec3(0.0f));
    }
    // Rolls off the slick into the ink and waits until the part is played again from its start.
    void DieInTheInk() {
        game::StageManager& stage = game::StageManager::inst();
        const int deaths = stage.failureCount[static_cast<int>(game::FailureReason::Death)];
        PutBall({2.2f, 0.0f, 80.0f});
        ASSERT_TRUE(RunUntil(
            [&] {
                return stage.failureCount[static_cast<int>(game::FailureReason::Death)] > deaths &&
                       stage.state() == game::StageState::Playing;
            },
            10.0f));
    }
};

TEST_F(StageFourTest, EveryMechanismIsSetUpInItsPart) {
    EXPECT_EQ(MechanismsPerPart(), (std::vector<std::size_t>{15, 3, 2, 13}));
}

// The button is spent once pressed: a player who let the wave go by could only drown to try again.
// Rolling back onto the start platform arms it again.
TEST_F(StageFourTest, AMissedWaveCanBeCalledAgainFromTheStartPlatform) {
    engine::GameObject* first = Object("Part_1/Geometry/Stone_0");
    ASSERT_NE(first, nullptr);
    PutBall({0.0f, 0.6f, 4.0f});  // the button
    ASSERT_TRUE(RunUntil([&] { return first->activeSelf(); }, 3.0f));
    PutBall({0.0f, 0.6f, 6.5f});  // waits on the platform while the wave goes by
    RunSeconds(13.0f);
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(Object("Part_1/Geometry/Stone_" + std::to_string(i))->activeSelf()) << i;

    PutBall({0.0f, 0.6f, 4.0f});  // spent: nothing rises
    RunSeconds(2.0f);
    EXPECT_FALSE(first->activeSelf());
    PutBall({0.0f, 0.6f, 0.2f});  // back to the start
    RunSeconds(0.5f);
    PutBall({0.0f, 0.6f, 4.0f});
    EXPECT_TRUE(RunUntil([&] { return first->activeSelf(); }, 3.0f));
    EXPECT_EQ(game::StageManager::inst().failureCount[0], 0);
}

TEST_F(StageFourTest, RailsLineTheSlickFromTheSecondFallIntoTheInkOn) {
    engine::GameObject* guides = Object("Part_4/Geometry/Slick_Guides");
    ASSERT_NE(guides, nullptr);
    EXPECT_FALSE(guides->activeSelf());
    PutBall({0.0f, 0.6f, 72.0f});  // the checkpoint before the slick
    RunSeconds(1.0f);
    ASSERT_EQ(game::StageManager::inst().currentPart(),
              game::StageManager::inst().partManager()->parts()[3].get());
    DieInTheInk();
    EXPECT_FALSE(guides->activeSelf());  // one slip may be bad luck
    DieInTheInk();
    EXPECT_TRUE(guides->activeSelf());
    DieInTheInk();
    EXPECT_TRUE(guides->activeSelf());  // and they stay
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
