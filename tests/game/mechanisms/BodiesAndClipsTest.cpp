// The remaining mechanisms on real bodies and clips: the spring board's throw, the spinning fan,
// the balance scale's release, the expanding bridge's clip and a gear that turns a body.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/BoxCollider.h"
#include "engine/scene/Messages.h"
#include "game/data/StageAssets.h"
#include "game/machinery/framework/MachineryDefine.h"
#include "game/mechanisms/doors/ExpansionMachinery.h"
#include "game/mechanisms/doors/QuaternionAngle.h"
#include "game/mechanisms/forces/BalanceScaleMachinery.h"
#include "game/mechanisms/forces/FanForOtherMachinery.h"
#include "game/mechanisms/forces/SpringBoard.h"
#include "game/mechanisms/gears/GearRotateMachinery.h"
#include "tests/game/mechanisms/MechanismTestSupport.h"

using namespace stagetest;
using namespace mechtest;
namespace msg = game::MachineryMessages;

namespace {

using BodiesAndClipsTest = StageFixture;

// Puts each mechanism next to a real body or clip, activates it, lets time run and measures the
// motion that results. Four of the tests build their scene from nodes, and the bridge comes from
// its shipped template. Settings are assigned before activation, since some of these mechanisms
// start by themselves once activated. The expected values are worked out from the settings, such
// as a speed, a gear ratio or the time of a fall.
TEST_F(BodiesAndClipsTest, ASpringBoardThrowsWhatLandsOnItAlongItsUpAxis) {
    auto* board = Node("Board", nullptr)->AddComponent<game::SpringBoard>();
    engine::GameObject* plate = Node("Plate", nullptr);
    plate->AddComponent<engine::BoxCollider>()->size = {4, 0.2f, 4};
    // The plate that the ball lands on is a separate root node, tied to the board only by this
    // reference.
    board->machineryInstance = plate;
    board->activedImmediately = true;
    board->springForce = 19.0f;  // 10 m/s for a wooden ball
    engine::Rigidbody* ball = MakeBall(Wood, {0, 1.0f, 0});
    RunFrames(1);
    InitAndActivate(board);
    float highest = 0.0f;
    // 90 frames are 1.5 s at 60 a second. The ball falls about 0.4 m in 0.3 s and rises for about
    // 1 s, so the highest point is inside the loop.
    for (int i = 0; i < 90; ++i) {
        RunFrames(1);
        highest = std::max(highest, ball->position().y);
    }
    // Dropped from 1 m it would bounce back no higher; thrown at about 10 m/s it rises about 5 m.
    EXPECT_GT(highest, 3.5f);
}

TEST_F(BodiesAndClipsTest, ASpinningFanTurnsBodiesTheOtherWayBehindIt) {
    engine::GameObject* fanGo = Node("Spinner", nullptr);
    auto* volume = fanGo->AddComponent<engine::BoxCollider>();
    volume->isTrigger = true;
    // The box is 8 long on z and centred on the fan, so it reaches 4 to each side and holds both
    // balls, at 2 and at -2.
    volume->size = {2, 2, 8};
    auto* fan = fanGo->AddComponent<game::FanForOtherMachinery>();
    fan->VelocityScale = 5.0f;
    RunFrames(1);
    InitAndActivate(fan);
    engine::Rigidbody* front = MakeBall(Wood, {0, 0, 2}, nullptr, false);
    engine::Rigidbody* behind = MakeBall(Wood, {0, 0, -2}, nullptr, false);
    RunSeconds(0.1f);
    // The spin is about y with the size of VelocityScale, and its sign depends on the side of the
    // fan the ball is on.
    EXPECT_NEAR(front->angularVelocity().y, 5.0f, 0.1f);
    EXPECT_NEAR(behind->angularVelocity().y, -5.0f, 0.1f);
}

TEST_F(BodiesAndClipsTest, ABalanceScalesBeamIsHeldUntilActivation) {
    engine::GameObject* scaleGo = Node("Scale", nullptr);
    engine::GameObject* instance = Node("Instance", scaleGo->transform());
    engine::GameObject* beamGo = Node("Beam", instance->transform(), {0, 2, 0});
    beamGo->AddComponent<engine::BoxCollider>()->size = {4, 0.2f, 0.5f};
    auto* beam = beamGo->AddComponent<engine::Rigidbody>();
    auto* scale = scaleGo->AddComponent<game::BalanceScaleMachinery>();
    scale->machineryInstance = instance;
    scale->activedImmediately = true;
    RunFrames(1);
    // The beam was added as an ordinary body; the scale has made it kinematic within the first
    // frame, before OnInit().
    EXPECT_TRUE(beam->isKinematic);
    // OnInit() is called alone here, unlike in the other tests, so that the time between
    // initialising and activating can be observed.
    scale->OnInit(nullptr, nullptr);
    RunSeconds(0.3f);
    EXPECT_NEAR(beamGo->transform()->position().y, 2.0f, 1e-4f);
    scale->Activate();
    EXPECT_FALSE(beam->isKinematic);
    RunSeconds(0.3f);
    // In 0.3 s a free beam falls about 0.44, to roughly 1.56, well below the limit of 1.8.
    EXPECT_LT(beamGo->transform()->position().y, 1.8f);
}

TEST_F(BodiesAndClipsTest, TheExpandingBridgeUnfoldsAndFoldsThroughItsClip) {
    engine::GameObject* go = game::StageAssets::InstantiateMachineryBase("expansion_bridge");
    ASSERT_NE(go, nullptr);
    RunFrames(1);
    auto* expansion = go->GetComponent<game::ExpansionMachinery>();
    InitAndActivate(expansion);
    engine::Transform* bridge = go->transform()->Find("Bridge");
    RunSeconds(0.2f);
    // Folded means a z scale of 0.05, not 0. Activation alone leaves the bridge folded until the
    // open message.
    EXPECT_NEAR(bridge->localScale().z, 0.05f, 1e-3f);
    engine::SendMessage(go, msg::ButtonMachineryOpen);
    // The clip has to finish before the closing message, so that folding starts from the full
    // length.
    RunSeconds(1.2f);
    EXPECT_NEAR(bridge->localScale().z, 1.0f, 1e-3f);
    engine::SendMessage(go, msg::ButtonMachineryClose);
    RunSeconds(1.2f);
    EXPECT_NEAR(bridge->localScale().z, 0.05f, 1e-3f);
}

TEST_F(BodiesAndClipsTest, AGearWithABodyTurnsItKinematically) {
    engine::GameObject* driver = Node("Wheel", nullptr);
    auto* gear = Node("Gear", nullptr)->AddComponent<game::GearRotateMachinery>();
    engine::GameObject* instance = Node("Cog", nullptr, {3, 0, 0});
    instance->AddComponent<engine::BoxCollider>()->size = {2, 0.3f, 2};
    auto* body = instance->AddComponent<engine::Rigidbody>();
    body->isKinematic = true;
    gear->machineryInstance = instance;
    gear->activedImmediately = true;
    gear->sampler.axis = {0, 1, 0};
    gear->sampler.connectedBody = driver->transform();
    gear->gearRatio = 0.5f;
    RunFrames(1);
    InitAndActivate(gear);
    // Six turns of 10 degrees make 60 on the driver, and a ratio of 0.5 makes 30 on the gear. Time
    // runs after each turn, so the gear follows them as they come and has to add them up.
    for (int i = 0; i < 6; ++i) {
        driver->transform()->SetLocalRotation(glm::angleAxis(glm::radians(10.0f), glm::vec3(0, 1, 0)) *
                                              driver->transform()->localRotation());
        RunSeconds(0.04f);
    }
    glm::quat want = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0));
    EXPECT_NEAR(game::QuaternionAngle(instance->transform()->rotation(), want), 0.0f, 0.05f);
    // The body must still be kinematic, which shows that the gear set its rotation and did not
    // push it with forces.
    EXPECT_TRUE(body->isKinematic);
}

}  // namespace
