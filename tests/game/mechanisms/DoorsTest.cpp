// Doors, gates, telescopic arms and glue points on small scenes with real physics.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/AnimationAssets.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Joints.h"
#include "engine/scene/Messages.h"
#include "game/machinery/framework/MachineryDefine.h"
#include "game/mechanisms/doors/BarrierGateMachinery.h"
#include "game/mechanisms/doors/FixedJointMachinery.h"
#include "game/mechanisms/doors/LiftDoorMachinery.h"
#include "game/mechanisms/doors/QuaternionAngle.h"
#include "game/mechanisms/doors/RetractableDoorMachinery.h"
#include "game/mechanisms/doors/TelescopicMachinery.h"
#include "tests/game/mechanisms/MechanismTestSupport.h"

using namespace stagetest;
using namespace mechtest;
namespace msg = game::MachineryMessages;

namespace {

using DoorsTest = StageFixture;

// The animator sits on the holder and the collider on its child, whose local height the
// controller's clip changes, so the rolling ball shows that physics follows the animated transform
// and not just the drawn pose.
TEST_F(DoorsTest, ARetractableDoorsClipMovesItsColliderSoTheBallIsStoppedThenPasses) {
    Floor(nullptr, {0, 0, 0}, {6, 1, 30});
    engine::GameObject* holder = Node("RetractableDoor", nullptr, {0, 0, 5});
    auto* animator = holder->AddComponent<engine::Animator>();
    animator->SetController(
        engine::AnimationAssets::LoadController("Stage/MachineryBase/Anim/RetractableDoor"));
    engine::GameObject* door = Node("Door", holder->transform());
    auto* box = door->AddComponent<engine::BoxCollider>();
    // In the door's own frame the box covers heights 0 to 3. Lowered by 3.2 its top lies at -0.2,
    // clear of a ball rolling at height 0.5.
    box->center = {0, 1.5f, 0};
    box->size = {6, 3, 0.5f};
    auto* machinery = holder->AddComponent<game::RetractableDoorMachinery>();
    engine::Rigidbody* ball = MakeBall(Wood, {0, 0.5f, 0});
    RunFrames(1);
    InitAndActivate(machinery);

    // Rolled at the closed door: it stops in front of it.
    ball->SetVelocity({0, 0, 4});
    RunSeconds(2.0f);
    // The door stands at z 5 and is 0.5 thick, so its near face is at 4.75. Without a stop the
    // ball could get as far as z 8 in two seconds at speed 4.
    EXPECT_LT(ball->position().z, 4.8f);

    engine::SendMessage(holder, msg::ButtonMachineryOpen);
    RunSeconds(1.0f);
    EXPECT_NEAR(door->transform()->localPosition().y, -3.2f, 1e-3f);
    // The closed door took the ball's speed away, so it is pushed again; the pass beyond z 6 then
    // depends on the door alone.
    ball->SetVelocity({0, 0, 4});
    RunSeconds(2.0f);
    EXPECT_GT(ball->position().z, 6.0f);

    // A reset puts the door back up.
    engine::SendMessage(holder, msg::ButtonMachineryClose);
    // The reset follows the close message with no frame in between, so a closing that has just
    // begun must not keep the door from its rest height of 0.
    machinery->ResetAsync();
    RunSeconds(0.3f);
    EXPECT_NEAR(door->transform()->localPosition().y, 0.0f, 1e-3f);
}

// The door rests at local height 1 and the offset adds 2, so open means 3. An opening that added
// the offset again on the second push would end at 5.
TEST_F(DoorsTest, ALiftDoorOpensOncePerReset) {
    engine::GameObject* holder = Node("LiftDoor", nullptr);
    auto* lift = holder->AddComponent<game::LiftDoorMachinery>();
    engine::GameObject* instance = Node("Instance", nullptr);
    engine::GameObject* door = Node("Door", instance->transform(), {0, 1, 0});
    lift->machineryInstance = instance;
    lift->offset = {0, 2, 0};
    lift->openTime = 0.5f;
    RunFrames(1);
    InitAndActivate(lift);
    engine::SendMessage(holder, msg::ButtonMachineryPush);
    // The wait outlasts the opening time of 0.5 s by 0.2 s, so the height is read after the
    // movement has ended and not on its way.
    RunSeconds(0.7f);
    EXPECT_TRUE(lift->isOpen());
    EXPECT_NEAR(door->transform()->localPosition().y, 3.0f, 1e-4f);
    engine::SendMessage(holder, msg::ButtonMachineryPush);  // open already: nothing more
    RunSeconds(0.7f);
    EXPECT_NEAR(door->transform()->localPosition().y, 3.0f, 1e-4f);

    // Reset halfway through a second opening: the tween is gone and the door is home.
    lift->ResetAsync();
    lift->Activate();
    engine::SendMessage(holder, msg::ButtonMachineryPush);
    // At 0.2 s of 0.5 s the door is still moving, which is the state the reset has to cope with.
    RunSeconds(0.2f);
    lift->ResetAsync();
    // Only 0.3 s of the opening was left, so 0.7 s gives a tween that outlived the reset enough
    // time to carry the door away from 1 and be noticed.
    RunSeconds(0.7f);
    EXPECT_FALSE(lift->isOpen());
    EXPECT_NEAR(door->transform()->localPosition().y, 1.0f, 1e-4f);
}

// MakeGate stores the arm it builds in the fixture and Turned reads that one, so a test measures
// the gate it made last. A test that makes several gates has to remove each pair before building
// the next, since the field keeps no older arm.
class BarrierGateTest : public StageFixture {
protected:
    // Target, instance, speed and step are set before InitAndActivate, so that the gate starts up
    // with them in place. Fields the tests set later, such as endTime or onlyOpenMode, must be in
    // place before the button call they are meant to affect.
    game::BarrierGateMachinery* MakeGate(float speed, float step) {
        engine::GameObject* holder = Node("Gate", nullptr);
        auto* gate = holder->AddComponent<game::BarrierGateMachinery>();
        arm = Node("Arm", nullptr);
        gate->targetTS = arm->transform();
        gate->machineryInstance = arm;  // the arm is the instance: a reset turns it back
        gate->speed = speed;
        gate->stepAngle = step;
        RunFrames(1);
        InitAndActivate(gate);
        return gate;
    }
    // The angle from the unturned pose, without a sign or an axis. Beyond 180 degrees it counts
    // back, as with a 270 degree turn that reads as 90, so the tests keep their turns below that.
    float Turned() const {
        return game::QuaternionAngle(arm->transform()->rotation(), glm::quat(1, 0, 0, 0));
    }
    engine::GameObject* arm = nullptr;
};

TEST_F(BarrierGateTest, ASingleStepStopsExactlyOnItsTargetEvenWhenTheSpeedDoesNotDivideIt) {
    struct Case {
        float speed;
        float seconds;  // a little more than the step takes
        bool flagged;   // by the checker
    };
    // The steps take 90/45 = 2 s, 90/40 = 2.25 s and 90/33 = 2.73 s, each a little under the wait
    // given. Only 45 goes into 90 a whole number of times, and only that case is expected to pass
    // the checker without a finding.
    for (Case c : {Case{45.0f, 2.2f, false}, Case{40.0f, 2.5f, true}, Case{33.0f, 3.0f, true}}) {
        game::BarrierGateMachinery* gate = MakeGate(c.speed, 90.0f);
        game::MachineryReport report;
        gate->CheckMachineryValid(report);
        EXPECT_EQ(!report.findings.empty(), c.flagged) << c.speed;
        engine::SendMessage(gate->gameObject(), msg::ButtonMachineryOpen);
        RunSeconds(c.seconds);
        EXPECT_FALSE(gate->isTurning()) << c.speed;
        EXPECT_NEAR(Turned(), 90.0f, 0.01f) << c.speed;
        // A gate still turning would go at least another 16 degrees in this half second.
        RunSeconds(0.5f);
        EXPECT_NEAR(Turned(), 90.0f, 0.01f) << c.speed;  // and it stays there
        // Gate and arm are separate nodes, neither being the other's parent, so destroying one
        // leaves the other standing. Both must go before MakeGate overwrites the pointer to the
        // arm.
        engine::DestroyImmediate(gate->gameObject());
        engine::DestroyImmediate(arm);
    }
}

TEST_F(BarrierGateTest, AtFortyFiveDegreesASecondTheStepTakesTwoSeconds) {
    game::BarrierGateMachinery* gate = MakeGate(45.0f, 90.0f);
    gate->ButtonMachineryOpen();
    RunSeconds(1.9f);
    EXPECT_TRUE(gate->isTurning());
    // 1.9 s at 45 degrees a second is 85.5. The tolerance of 1 degree is worth about 0.02 s of
    // frame timing; the finished step below is held to a far tighter one.
    EXPECT_NEAR(Turned(), 45.0f * 1.9f, 1.0f);
    RunSeconds(0.2f);
    EXPECT_FALSE(gate->isTurning());
    EXPECT_NEAR(Turned(), 90.0f, 1e-3f);
}

// A push is timed while an open goes by steps: 0.5 s at 90 degrees a second gives 45, which is no
// multiple of the 30 degree step, so the two cannot be confused.
TEST_F(BarrierGateTest, APushTurnsForEndTimeAndCloseStopsAnOpenTurn) {
    game::BarrierGateMachinery* gate = MakeGate(90.0f, 30.0f);
    gate->endTime = 0.5f;
    gate->ButtonMachineryPush();
    RunSeconds(1.0f);
    EXPECT_FALSE(gate->isTurning());
    EXPECT_NEAR(Turned(), 45.0f, 2.5f);

    gate->ResetAsync();
    // Read with no frame run in between: the arm has to be back within the reset call itself.
    EXPECT_NEAR(Turned(), 0.0f, 1e-3f);
    gate->ButtonMachineryOpen();
    RunSeconds(0.1f);
    gate->ButtonMachineryClose();
    // About 9 of the 30 degrees are done after 0.1 s. The rest of the step would take less than
    // the 0.3 s that follow, so a close that did not stop the turn would show.
    float stopped = Turned();
    RunSeconds(0.3f);
    EXPECT_NEAR(Turned(), stopped, 1e-4f);
    // In only-open mode a close is ignored: the next step runs to its end, 30 degrees on.
    gate->onlyOpenMode = true;
    gate->ButtonMachineryOpen();
    RunSeconds(0.05f);
    gate->ButtonMachineryClose();
    RunSeconds(0.5f);
    EXPECT_FALSE(gate->isTurning());
    // The new step counts from where the arm was stopped and not from the step grid: about 9 + 30
    // = 39 degrees.
    EXPECT_NEAR(Turned(), stopped + 30.0f, 0.01f);
}

TEST_F(BarrierGateTest, UnderSeveralControlsItStepsUntilItsAxisIsReleased) {
    game::BarrierGateMachinery* gate = MakeGate(90.0f, 30.0f);
    gate->multipleControlMode = true;
    gate->ButtonMachineryOpen();  // ignored in this mode
    RunSeconds(0.2f);
    EXPECT_FALSE(gate->isTurning());
    engine::SendMessage(gate->gameObject(), msg::ButtonMachinerySummator, engine::Value(engine::Mask{0}));
    // A step of 30 degrees takes a third of a second, so after 0.5 s the arm is near 45, between
    // the first target at 30 and the second at 60.
    RunSeconds(0.5f);  // into the second step
    EXPECT_TRUE(gate->isTurning());
    gate->ButtonMachinerySubtracter(engine::Mask{1});  // another axis: no effect
    // Releasing the axis does not stop the arm where it is. The step under way runs on from 45 to
    // 60, and no third step follows in the second after.
    gate->ButtonMachinerySubtracter(engine::Mask{0});
    RunSeconds(1.0f);
    EXPECT_FALSE(gate->isTurning());
    EXPECT_NEAR(Turned(), 60.0f, 0.01f);
    // About the arm's up axis.
    glm::vec3 right = arm->transform()->right();
    // Turned gives only the size of the turn. A turn about the arm's forward axis would tilt its
    // right axis out of the horizontal.
    EXPECT_NEAR(right.y, 0.0f, 1e-4f);
}

TEST_F(DoorsTest, ATelescopicArmClosedHalfwayStopsAndGoesOnWhenReopened) {
    engine::GameObject* holder = Node("Telescope", nullptr);
    auto* telescope = holder->AddComponent<game::TelescopicMachinery>();
    engine::GameObject* armGo = Node("Arm", nullptr, {0, 5, 0});
    armGo->AddComponent<engine::BoxCollider>()->size = {0.3f, 0.3f, 0.3f};
    auto* body = armGo->AddComponent<engine::Rigidbody>();
    body->useGravity = false;
    telescope->moveNode = armGo->transform();
    telescope->standardPopSpeed = 1.0f;
    telescope->standardShrinkSpeed = 2.0f;
    RunFrames(1);
    InitAndActivate(telescope);
    EXPECT_NEAR(telescope->endPosition().x, 0.72f, 1e-4f);
    // The arm goes out along x at about 1 unit a second, so it is near 0.3 of its 0.72 here. The
    // bounds are wide because only being under way matters.
    RunSeconds(0.3f);
    float halfway = armGo->transform()->position().x;
    EXPECT_GT(halfway, 0.15f);
    EXPECT_LT(halfway, 0.5f);

    telescope->ButtonMachineryClose();
    RunSeconds(0.3f);
    EXPECT_NEAR(armGo->transform()->position().x, halfway, 0.03f);
    EXPECT_FALSE(telescope->simulating());

    telescope->ButtonMachineryOpen();
    // Some 0.42 units were left, about 0.42 s at the going-out speed, so 0.6 s takes the arm past
    // its turning point.
    RunSeconds(0.6f);
    // It reached its end and is drawing back.
    EXPECT_FALSE(telescope->goingOut());
    RunSeconds(1.0f);
    float x = armGo->transform()->position().x;
    // By now the arm may have come home and set out again, so the check asks only that it keeps
    // within its travel from 0 to 0.72.
    EXPECT_GE(x, -1e-3f);
    EXPECT_LE(x, 0.72f + 1e-3f);

    telescope->ResetAsync();
    EXPECT_NEAR(armGo->transform()->position().x, 0.0f, 1e-4f);
    EXPECT_FALSE(telescope->simulating());
}

TEST_F(DoorsTest, AFixedJointGluesTheFirstBodyUntilTheNextReset) {
    engine::GameObject* anchorGo = Node("Anchor", nullptr, {0, 3, 0});
    auto* anchorBody = anchorGo->AddComponent<engine::Rigidbody>();
    // A kinematic anchor is not moved by the weight of the ball that comes to hang on it.
    anchorBody->isKinematic = true;
    auto* glue = TriggerBox("Glue", nullptr, {0, 3, 0}, {3, 1, 3})->AddComponent<game::FixedJointMachinery>();
    glue->connectedBody = anchorBody;
    engine::Rigidbody* first = MakeBall(Wood, {0, 5, 0});
    RunFrames(1);
    InitAndActivate(glue);
    RunSeconds(1.0f);
    ASSERT_EQ(glue->jointTarget(), first);
    ASSERT_NE(first->gameObject()->GetComponent<engine::FixedJoint>(), nullptr);
    float held = first->position().y;
    // The glue box spans heights 2.5 to 3.5. A ball falling freely from 5 would drop nearly 5
    // units in this second, so a height above 2 means it was caught.
    EXPECT_GT(held, 2.0f);

    // At x 1.2 the second ball still falls through the box, which reaches to 1.5, but beside the
    // ball already hanging in the middle.
    engine::Rigidbody* second = MakeBall(Stone, {1.2f, 5, 0});
    RunSeconds(1.5f);
    EXPECT_EQ(glue->jointTarget(), first);
    EXPECT_LT(second->position().y, 0.0f);  // passed through the glue, falling
    EXPECT_NEAR(first->position().y, held, 0.05f);

    glue->ResetAsync();
    // Target and joint are both checked before another frame runs, so the reset has to let go of
    // the ball within the call. Clearing the target alone would leave the ball hanging.
    EXPECT_EQ(glue->jointTarget(), nullptr);
    EXPECT_EQ(first->gameObject()->GetComponent<engine::FixedJoint>(), nullptr);
    RunSeconds(0.5f);
    EXPECT_LT(first->position().y, held - 0.5f);
}

}  // namespace
