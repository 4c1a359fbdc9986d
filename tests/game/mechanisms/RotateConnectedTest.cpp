// Turning another object: the ball is held still while it turns, and let go when the turn ends,
// when there is nothing to turn, and when a request kills a turn without starting another.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Messages.h"
#include "game/machinery/framework/MachineryDefine.h"
#include "game/mechanisms/doors/QuaternionAngle.h"
#include "game/mechanisms/gears/RotateConnectedMachinery.h"
#include "tests/game/mechanisms/StageMapFixture.h"

using namespace stagetest;
using namespace mechtest;
namespace msg = game::MachineryMessages;

namespace {

class RotateConnectedTest : public StageMapFixture {
protected:
    void Build(float duration) {
        BuildAndEnter([&](engine::Transform* part1, engine::Transform*) {
            bridge = Node("Bridge", nullptr, {10, 0, 0});
            turner = TriggerBox("Turner", part1, {0, 1, 4}, {2, 2, 2})
                         ->AddComponent<game::RotateConnectedMachinery>();
            turner->connectedBody = bridge;
            turner->worldAngle = {0, 90, 0};
            turner->rotateDuration = duration;
        });
    }
    bool BallFrozen() { return Ball()->rigidBody()->isKinematic; }
    float BridgeAngle() {
        return game::QuaternionAngle(bridge->transform()->rotation(), glm::quat(1, 0, 0, 0));
    }
    engine::GameObject* bridge = nullptr;
    game::RotateConnectedMachinery* turner = nullptr;
};

TEST_F(RotateConnectedTest, TheBallIsHeldWhileTheObjectTurnsAndLetGoAfter) {
    Build(0.5f);
    engine::SendMessage(turner->gameObject(), msg::ButtonMachineryPush);
    RunFrames(2);
    EXPECT_TRUE(BallFrozen());
    RunSeconds(0.7f);
    EXPECT_NEAR(BridgeAngle(), 90.0f, 0.01f);
    EXPECT_FALSE(BallFrozen());

    // Already there: no turn, and the ball is not held.
    engine::SendMessage(turner->gameObject(), msg::ButtonMachineryOpen);
    RunFrames(1);
    EXPECT_FALSE(turner->isTurning());
    EXPECT_FALSE(BallFrozen());

    // Close turns back to the start; a reset sets it there at once.
    turner->ButtonMachineryClose();
    RunSeconds(0.7f);
    EXPECT_NEAR(BridgeAngle(), 0.0f, 0.01f);
    EXPECT_FALSE(BallFrozen());
}

TEST_F(RotateConnectedTest, ARequestThatKillsATurnWithoutStartingOneLetsTheBallGo) {
    Build(5.0f);
    turner->ButtonMachineryPush();
    RunFrames(1);
    ASSERT_TRUE(turner->isTurning());
    ASSERT_TRUE(BallFrozen());
    ASSERT_LT(BridgeAngle(), 0.1f);  // the slow ease has hardly moved it
    // Back to the start, which is within 0.1 degree: the turn is killed, none follows.
    turner->ButtonMachineryClose();
    EXPECT_FALSE(turner->isTurning());
    RunFrames(2);
    EXPECT_FALSE(BallFrozen());
}

TEST_F(RotateConnectedTest, AKilledTurnReplacedByAnotherKeepsTheBallUntilThatOneEnds) {
    Build(0.5f);
    turner->ButtonMachineryPush();
    RunSeconds(0.3f);
    turner->ButtonMachineryClose();  // a new turn, back to the start
    RunFrames(2);
    EXPECT_TRUE(turner->isTurning());
    EXPECT_TRUE(BallFrozen());
    RunSeconds(0.7f);
    EXPECT_NEAR(BridgeAngle(), 0.0f, 0.01f);
    EXPECT_FALSE(BallFrozen());
}

}  // namespace
