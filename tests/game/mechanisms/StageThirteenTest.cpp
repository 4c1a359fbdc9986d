// Stage 13 (Stage_3_3, the sawmill) with no ball input: the mechanisms its parts rely on behave as
// the route and a player expect. The shipped replay is played by EveryShippedReplayPassesItsStage.
//   1: two mills' sails turn across a narrow causeway (one driven at a fixed spin, one by a torque);
//   2: a switch holds the drawbridge down over the moat (race it before it rises), another topples
//      a tall plank over the ditch;
//   3: a log boom swings open and shut over the timber bridge, then a sandbag swings across it;
//   4: a log rolled over the plank bridge, whose planks drop once the log and the ball have left,
//      into the trench at its end;
//   5: a crane's claw grips the ball on its pad and carries it over the gap, its cable sagging;
//   6: a paddle wheel turns against the ball until the switch beside it turns it the ball's way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/Rigidbody.h"
#include "engine/scene/Messages.h"
#include "engine/scene/Transform.h"
#include "game/data/GameConfig.h"
#include "game/machinery/framework/MachineryMessages.h"
#include "game/mechanisms/forces/TshapeBaffleMachinery.h"
#include "game/mechanisms/rotors/AutoRotateForce.h"
#include "game/mechanisms/rotors/ReversibleRotateMachinery.h"
#include "game/mechanisms/rotors/RotatingBoardPhysicsMachinery.h"
#include "game/mechanisms/rotors/SandbagMachinery.h"
#include "game/mechanisms/rotors/SwingCylinederMachinery.h"
#include "tests/game/stage/StageTestSupport.h"

using namespace stagetest;
using game::StageManager;
using game::StageState;
namespace msg = game::MachineryMessages;

namespace {

template <class T>
T* On(const std::string& path) {
    engine::Transform* node = MapNode(path);
    return node ? node->gameObject()->GetComponent<T>() : nullptr;
}

class StageThirteenTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        EnterShippedStage(13, "Stage_3_3");
    }
};

TEST_F(StageThirteenTest, TheMillsTurnTheirSailsAtASteadyRate) {
    auto* fixedSpin = On<engine::Rigidbody>("Part_1/Component/MillA_Sails");
    auto* torqueSpin = On<engine::Rigidbody>("Part_1/Component/MillB_Sails");
    auto* torque = On<game::AutoRotateForce>("Part_1/Component/MillB");
    ASSERT_NE(fixedSpin, nullptr);
    ASSERT_NE(torqueSpin, nullptr);
    ASSERT_NE(torque, nullptr);
    EXPECT_TRUE(torque->rotating());
    RunSeconds(6.0f);
    EXPECT_NEAR(fixedSpin->angularVelocity().z, 1.4f, 1e-3f);
    // The torque has spun the second mill up the other way until its drag holds it.
    float spun = torqueSpin->angularVelocity().z;
    EXPECT_LT(spun, -1.0f);
    EXPECT_GT(spun, -2.0f);
    RunSeconds(2.0f);
    EXPECT_NEAR(torqueSpin->angularVelocity().z, spun, 0.05f * std::fabs(spun));
    // Only about the axle: the sails stay on their hubs in their plane.
    for (engine::Rigidbody* sails : {fixedSpin, torqueSpin}) {
        EXPECT_NEAR(sails->position().y, 4.6f, 1e-3f);
        EXPECT_NEAR(std::fabs((sails->rotation() * glm::vec3(0, 0, 1)).z), 1.0f, 1e-3f);
    }
}

TEST_F(StageThirteenTest, TheSwitchesLayTheDrawbridgeAndThePlankLevelWithTheLane) {
    engine::Transform* drawbridge = MapNode("Part_2/Component/Drawbridge/Instance/Board");
    engine::Transform* plank = MapNode("Part_2/Component/Plank/Instance/Board");
    auto* topple = On<game::RotatingBoardPhysicsMachinery>("Part_2/Component/Plank");
    ASSERT_NE(drawbridge, nullptr);
    ASSERT_NE(plank, nullptr);
    ASSERT_NE(topple, nullptr);
    RunSeconds(1.0f);
    // Both stand up until their switches are pressed.
    EXPECT_GT((drawbridge->rotation() * glm::vec3(0, 0, -1)).y, 0.99f);
    EXPECT_GT((plank->rotation() * glm::vec3(0, 1, 0)).y, 0.99f);
    EXPECT_FALSE(topple->open());

    engine::SendMessage(MapNode("Part_2/Component/Drawbridge")->gameObject(), msg::ButtonMachineryOpen);
    engine::SendMessage(MapNode("Part_2/Component/Plank")->gameObject(), msg::ButtonMachineryPush);
    RunSeconds(3.5f);
    EXPECT_TRUE(topple->open());
    // The drawbridge lies flat from the near bank to its hinge, its deck's top level with the lane.
    EXPECT_NEAR((drawbridge->rotation() * glm::vec3(0, 0, -1)).y, 0.0f, 1e-3f);
    EXPECT_NEAR(drawbridge->position().y + 0.15f, 0.0f, 0.01f);
    // The plank has fallen towards the ball onto its landing and lies across the ditch (54 to 58).
    glm::vec3 along = plank->rotation() * glm::vec3(0, 1, 0);
    EXPECT_LT(along.z, -0.99f);
    EXPECT_NEAR(plank->position().y + 0.1f, 0.0f, 0.03f);
    EXPECT_LT(plank->position().z - 2.9f, 53.0f);
    EXPECT_GT(plank->position().z + 2.9f, 57.9f);
    // The drawbridge's switch lets go of it (two seconds after the ball leaves): it rises again.
    engine::SendMessage(MapNode("Part_2/Component/Drawbridge")->gameObject(), msg::ButtonMachineryClose);
    RunSeconds(3.0f);
    EXPECT_GT((drawbridge->rotation() * glm::vec3(0, 0, -1)).y, 0.99f);
}

TEST_F(StageThirteenTest, TheBoomAndTheSandbagSweepTheTimberBridge) {
    engine::Transform* boom = MapNode("Part_3/Component/LogBoom");
    engine::Transform* bag = MapNode("Part_3/Component/Sandbag/Instance/Bag");
    auto* sandbag = On<game::SandbagMachinery>("Part_3/Component/Sandbag");
    auto* swing = On<game::SwingCylinederMachinery>("Part_3/Component/LogBoom");
    ASSERT_NE(boom, nullptr);
    ASSERT_NE(bag, nullptr);
    ASSERT_NE(sandbag, nullptr);
    ASSERT_NE(swing, nullptr);
    float leastOpen = 180.0f, mostOpen = -180.0f, bagLeft = 0.0f, bagRight = 0.0f, bagLow = 1e9f;
    for (int i = 0; i < 500; ++i) {  // 10 s: more than two swings of each
        RunFrames(1);
        glm::vec3 log = boom->rotation() * glm::vec3(1, 0, 0);
        float open = glm::degrees(std::atan2(log.z, log.x));  // 0: across the bridge, 90: along it
        leastOpen = std::min(leastOpen, open);
        mostOpen = std::max(mostOpen, open);
        bagLeft = std::min(bagLeft, bag->position().x);
        bagRight = std::max(bagRight, bag->position().x);
        bagLow = std::min(bagLow, bag->position().y);
    }
    EXPECT_TRUE(swing->simulating());
    EXPECT_TRUE(sandbag->swinging());
    // The boom shuts right across the bridge and opens until it lies clear along its left edge.
    EXPECT_NEAR(leastOpen, 0.0f, 1.0f);
    EXPECT_NEAR(mostOpen, 88.0f, 1.0f);
    // The sandbag swings past both edges of the 3-wide bridge, low enough to strike a ball.
    EXPECT_LT(bagLeft, -2.0f);
    EXPECT_GT(bagRight, 2.0f);
    EXPECT_LT(bagLow, 1.0f);
}

// The log is what fills the trench: lost in a failed attempt, it must be back at the bridge's head.
TEST_F(StageThirteenTest, AResetPutsTheLogBackAtTheHeadOfThePlankBridge) {
    auto* keeper = On<game::TshapeBaffleMachinery>("Part_4/Component/LogKeeper");
    engine::Transform* log = MapNode("Part_4/Component/LogKeeper/Log");
    ASSERT_NE(keeper, nullptr);
    ASSERT_NE(log, nullptr);
    RunSeconds(0.5f);
    glm::vec3 start = log->position();
    EXPECT_NEAR(start.z, 101.0f, 0.01f);
    log->gameObject()->GetComponent<engine::Rigidbody>()->SetVelocity({0, 0, 3});
    RunSeconds(1.0f);
    EXPECT_GT(log->position().z, start.z + 1.0f);
    keeper->ResetAsync();
    keeper->Activate();
    RunSeconds(0.5f);
    EXPECT_NEAR(glm::distance(log->position(), start), 0.0f, 0.02f);
}

TEST_F(StageThirteenTest, TheMillWheelTurnsAgainstTheBallUntilItsSwitch) {
    auto* wheel = On<game::ReversibleRotateMachinery>("Part_6/Component/Wheel");
    engine::Transform* rotor = MapNode("Part_6/Component/Wheel/Rotor");
    ASSERT_NE(wheel, nullptr);
    ASSERT_NE(rotor, nullptr);
    // Where the paddle that starts on top has gone after a short while: towards the ball (-z) at
    // first, towards the end point once the switch has turned the wheel.
    auto topMovesAlongZ = [&] {
        glm::vec3 before = rotor->rotation() * glm::vec3(0, 1, 0);
        RunSeconds(0.1f);
        glm::vec3 after = rotor->rotation() * glm::vec3(0, 1, 0);
        return after.z - before.z;
    };
    RunSeconds(0.2f);
    EXPECT_TRUE(wheel->rotating());
    EXPECT_EQ(wheel->reversed(), -1.0f);
    // Measured while a paddle is near the top, where the ball meets it.
    ASSERT_TRUE(RunUntil([&] { return (rotor->rotation() * glm::vec3(0, 1, 0)).y > 0.9f; }, 2.0f));
    EXPECT_LT(topMovesAlongZ(), 0.0f);
    engine::SendMessage(MapNode("Part_6/Component/Wheel")->gameObject(), msg::ButtonMachineryOpen);
    EXPECT_EQ(wheel->reversed(), 1.0f);
    ASSERT_TRUE(RunUntil([&] { return (rotor->rotation() * glm::vec3(0, 1, 0)).y > 0.9f; }, 2.0f));
    EXPECT_GT(topMovesAlongZ(), 0.0f);
}

}  // namespace
