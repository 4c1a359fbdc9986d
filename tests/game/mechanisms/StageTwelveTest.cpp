// Stage 12 (Stage_3_2) with no ball input: the pendulum of part 1 really swings across the whole
// track, the turnstile bridge of part 2 turns a quarter and rests, so that one of its arms spans
// the gap during every rest, and the road of part 3 crumbles from its first stone to its last. (The shipped
// replay is played by EveryShippedReplayPassesItsStage.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Transform.h"
#include "game/data/GameConfig.h"
#include "game/mechanisms/roads/RoadSinkMachinery.h"
#include "game/mechanisms/rotors/PendulumMachinery.h"
#include "game/mechanisms/rotors/StepRotateKinematic.h"
#include "tests/game/stage/StageTestSupport.h"

using namespace stagetest;
using game::StageManager;
using game::StageState;

namespace {

// The bridge's heading about the vertical, in degrees within [0, 90): the cross looks the same
// every quarter turn.
float QuarterHeading(engine::Transform* cross) {
    glm::vec3 f = cross->rotation() * glm::vec3(0, 0, 1);
    float deg = glm::degrees(std::atan2(f.x, f.z));
    return std::fmod(std::fmod(deg, 90.0f) + 90.0f, 90.0f);
}

class StageTwelveTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        EnterShippedStage(12, "Stage_3_2");
    }
};

TEST_F(StageTwelveTest, ThePendulumSwingsAcrossTheTrackAndTheBridgeRestsAligned) {
    engine::Transform* pendulum = MapNode("Part_1/Component/Pendulum");
    engine::Transform* bob = MapNode("Part_1/Component/Pendulum/Instance/Bob");
    engine::Transform* cross = MapNode("Part_2/Component/Turnstile/Cross");
    ASSERT_NE(pendulum, nullptr);
    ASSERT_NE(bob, nullptr);
    ASSERT_NE(cross, nullptr);
    auto* swing = pendulum->gameObject()->GetComponent<game::PendulumMachinery>();
    auto* turnstile =
        MapNode("Part_2/Component/Turnstile")->gameObject()->GetComponent<game::StepRotateKinematic>();
    ASSERT_NE(swing, nullptr);
    ASSERT_NE(turnstile, nullptr);

    float lowestX = 1e9f, highestX = -1e9f, lowestY = 1e9f;
    int restingSteps = 0, misalignedRests = 0;
    for (int i = 0; i < 600; ++i) {  // 12 s: about three swings and two and a half bridge cycles
        RunFrames(1);
        glm::vec3 p = bob->position();
        lowestX = std::min(lowestX, p.x);
        highestX = std::max(highestX, p.x);
        lowestY = std::min(lowestY, p.y);
        if (turnstile->paused()) {
            ++restingSteps;
            float h = QuarterHeading(cross);
            if (std::min(h, 90.0f - h) > 0.5f) ++misalignedRests;
        }
    }
    EXPECT_TRUE(swing->swinging());
    // It sweeps most of the 6 m track on both sides, low enough to strike a ball (radius 0.5).
    EXPECT_LT(lowestX, -2.3f);
    EXPECT_GT(highestX, 2.3f);
    EXPECT_LT(lowestY, 0.9f);
    // Still on its hinge: the bob stays on its arc about the gantry.
    EXPECT_NEAR(glm::distance(bob->position(), pendulum->position()), 4.3f, 0.1f);
    EXPECT_GT(restingSteps, 300);
    EXPECT_EQ(misalignedRests, 0);
}

// The bridge keeps still while the stage loads and counts down: its rhythm starts with play, so
// the route and a player meet it the same way however long the loading took.
TEST_F(StageTwelveTest, TheBridgeStartsTurningWhenPlayStarts) {
    engine::Transform* cross = MapNode("Part_2/Component/Turnstile/Cross");
    ASSERT_NE(cross, nullptr);
    glm::vec3 f = cross->rotation() * glm::vec3(0, 0, 1);
    EXPECT_NEAR(f.x, 0.0f, 1e-4f);
    EXPECT_NEAR(f.z, 1.0f, 1e-4f);
    // A quarter turn at 90 degrees a second: half of it after half a second of play.
    RunSeconds(0.5f);
    f = cross->rotation() * glm::vec3(0, 0, 1);
    EXPECT_NEAR(std::fabs(glm::degrees(std::atan2(f.x, f.z))), 45.0f, 2.0f);
}

TEST_F(StageTwelveTest, TheRoadCrumblesInOrderBehindTheBall) {
    engine::Transform* holder = MapNode("Part_3/Component/CrumblingRoad");
    ASSERT_NE(holder, nullptr);
    auto* road = holder->gameObject()->GetComponent<game::RoadSinkMachinery>();
    ASSERT_NE(road, nullptr);
    auto stoneY = [&](int i) {
        return MapNode("Part_3/Component/CrumblingRoad/Stones/Stone_" + std::to_string(i))->position().y;
    };
    road->StartAnimation();  // as when the ball rolls onto the first stone
    RunSeconds(0.5f);
    for (int i = 0; i < 12; ++i) EXPECT_NEAR(stoneY(i), -0.2f, 1e-3f) << i << " left before its delay";
    RunSeconds(1.6f);  // the first stones have gone, the last still wait
    EXPECT_LT(stoneY(0), -3.0f);
    EXPECT_NEAR(stoneY(11), -0.2f, 1e-3f);
    RunSeconds(3.5f);
    for (int i = 0; i < 12; ++i) EXPECT_LT(stoneY(i), -3.0f) << i;
    EXPECT_TRUE(road->complete());
}

}  // namespace
