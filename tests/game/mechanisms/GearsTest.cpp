// Samplers, gears, racks, the crank lift, turning targets and growing sets.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Messages.h"
#include "game/machinery/framework/MachineryDefine.h"
#include "game/mechanisms/doors/QuaternionAngle.h"
#include "game/mechanisms/gears/GearMoveMachinery.h"
#include "game/mechanisms/gears/GearRotateMachinery.h"
#include "game/mechanisms/gears/LiftMachinery.h"
#include "game/mechanisms/gears/RotateSampler.h"
#include "game/mechanisms/gears/RotateTargetMachinery.h"
#include "game/mechanisms/gears/ScaleAndRotateMachinery.h"
#include "tests/game/mechanisms/MechanismTestSupport.h"

using namespace stagetest;
using namespace mechtest;
namespace msg = game::MachineryMessages;

namespace {

using GearsTest = StageFixture;

// Adds a turn to the driver's present rotation. The new turn multiplies from the left, so the axis
// is read in the parent's space and not in the driver's turned one. The axis must have unit
// length, and negative degrees turn the other way.
void TurnDriver(engine::Transform* driver, float degrees, glm::vec3 axis) {
    driver->SetLocalRotation(glm::angleAxis(glm::radians(degrees), axis) * driver->localRotation());
}

TEST_F(GearsTest, ASamplerMeasuresSignedTurnsAboutItsAxis) {
    engine::GameObject* driver = Node("Driver", nullptr);
    game::RotateSampler sampler;
    sampler.axis = {0, 1, 0};
    sampler.connectedBody = driver->transform();
    // Asserted, because the readings below mean nothing if the sampler did not start.
    ASSERT_TRUE(sampler.Activate("Gear"));
    // y and z tie with x at 0: x wins, so the reference is x × y = z.
    EXPECT_EQ(sampler.detectAxis(), glm::vec3(0, 0, 1));
    struct Case {
        glm::vec3 about;
        float degrees, expected;
    };
    // Each reading covers only the turn since the last one. The second case proves it: the total
    // would be 0 there, while the step is -10. A positive turn about -y counts as a negative one
    // about y.
    for (Case c : {Case{{0, 1, 0}, 10, 10}, Case{{0, -1, 0}, 10, -10}, Case{{0, 1, 0}, -35, -35},
                   Case{{1, 0, 0}, 0, 0}}) {
        TurnDriver(driver->transform(), c.degrees, c.about);
        EXPECT_NEAR(sampler.Sample(), c.expected, 1e-3f);
    }
    // Nothing has turned since the last call, so the step must be 0 and not the old value again.
    EXPECT_NEAR(sampler.Sample(), 0.0f, 1e-5f);

    // Moving drivers measure travel along the axis.
    game::RotateSampler moving;
    moving.sampleMoving = true;
    // The length of 2 is deliberate: a projection on the raw axis would give 3 instead of 1.5.
    moving.axis = {0, 0, 2};
    moving.connectedBody = driver->transform();
    ASSERT_TRUE(moving.Activate("Rack"));
    // The moves of 3 and 1 along x and y are across the axis and must not count.
    driver->transform()->SetLocalPosition({3, 1, 1.5f});
    EXPECT_NEAR(moving.Sample(), 1.5f, 1e-5f);
}

TEST_F(GearsTest, AZeroSamplerAxisMeasuresNothingWithOneLogLine) {
    engine::GameObject* driver = Node("Driver", nullptr);
    game::RotateSampler sampler;
    sampler.axis = {0, 0, 0};
    sampler.connectedBody = driver->transform();
    engine::LogCapture log;
    EXPECT_FALSE(sampler.Activate("FlatGear"));
    // Activated a second time to show that the warning comes once, not per attempt.
    EXPECT_FALSE(sampler.Activate("FlatGear"));
    TurnDriver(driver->transform(), 30, {1, 0, 0});
    // The driver did turn by 30 degrees, yet a sampler that failed to start reports 0, so a
    // mechanism fed by it stays put.
    EXPECT_EQ(sampler.Sample(), 0.0f);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "FlatGear: the sampler's axis has no direction"), 1u);
}

TEST_F(GearsTest, AGearTurnsByItsDriverTimesItsRatio) {
    engine::GameObject* driver = Node("Wheel", nullptr);
    engine::GameObject* holder = Node("Gear", nullptr);
    auto* gear = holder->AddComponent<game::GearRotateMachinery>();
    engine::GameObject* instance = Node("GearInstance", nullptr);
    gear->machineryInstance = instance;
    gear->sampler.axis = {1, 0, 0};
    gear->sampler.connectedBody = driver->transform();
    // Differs from the sampler's axis, so the gear must turn about its own axis and not copy the
    // driver's.
    gear->rotateAxis = {0, 0, 1};
    gear->gearRatio = -2.0f;
    RunFrames(1);
    // Activation has to take the driver's rotation at that moment as its zero. If these 40 degrees
    // counted, the gear would end at -140 and not at -60.
    TurnDriver(driver->transform(), 40, {1, 0, 0});  // before activation: ignored
    InitAndActivate(gear);
    // Three steps of 10 degrees times the ratio of -2 make -60. The frame after each turn lets the
    // gear take that step.
    for (int i = 0; i < 3; ++i) {
        TurnDriver(driver->transform(), 10, {1, 0, 0});
        RunFrames(1);
    }
    glm::quat want = glm::angleAxis(glm::radians(-60.0f), glm::vec3(0, 0, 1));
    EXPECT_NEAR(game::QuaternionAngle(instance->transform()->localRotation(), want), 0.0f, 0.05f);
}

TEST_F(GearsTest, ARackMovesPiSquaredOver360UnitsPerDegreeWithinItsLimits) {
    engine::GameObject* driver = Node("Wheel", nullptr);
    engine::GameObject* holder = Node("Rack", nullptr);
    auto* rack = holder->AddComponent<game::GearMoveMachinery>();
    engine::GameObject* instance = Node("RackInstance", nullptr, {0, 1, 0});
    rack->machineryInstance = instance;
    rack->sampler.axis = {0, 0, 1};
    rack->sampler.connectedBody = driver->transform();
    // Only the direction counts: with a length of 2 the rack still travels 90 x 0.0274 = 2.47
    // units for 90 degrees.
    rack->velocity = {2, 0, 0};
    // The limits are distances from the start position along the direction, so the rack may also
    // go half a unit backwards.
    rack->minDistance = -0.5f;
    rack->maxDistance = 4.0f;
    RunFrames(1);
    InitAndActivate(rack);
    for (int i = 0; i < 9; ++i) {
        TurnDriver(driver->transform(), 10, {0, 0, 1});
        RunFrames(1);
    }
    const float perDegree = 3.14159265f * 3.14159265f / 360.0f;
    EXPECT_NEAR(rack->currentDistance(), 90 * perDegree, 1e-3f);
    EXPECT_NEAR(instance->transform()->localPosition().x, 90 * perDegree, 1e-3f);
    // The travel is added to the start position, so the height of 1 has to survive.
    EXPECT_NEAR(instance->transform()->localPosition().y, 1.0f, 1e-5f);
    // 300 degrees back are about 8.2 units, which would end near -5.8 without the lower limit.
    for (int i = 0; i < 30; ++i) {
        TurnDriver(driver->transform(), -10, {0, 0, 1});
        RunFrames(1);
    }
    EXPECT_NEAR(instance->transform()->localPosition().x, -0.5f, 1e-4f);
}

TEST_F(GearsTest, ARackWithoutADirectionStaysWithOneLogLine) {
    engine::GameObject* driver = Node("Wheel", nullptr);
    auto* rack = Node("StuckRack", nullptr)->AddComponent<game::GearMoveMachinery>();
    engine::GameObject* instance = Node("RackInstance", nullptr, {0, 1, 0});
    rack->machineryInstance = instance;
    rack->sampler.connectedBody = driver->transform();
    rack->velocity = {0, 0, 0};
    RunFrames(1);
    // Starts before the activation so that a warning logged there is counted as well.
    engine::LogCapture log;
    InitAndActivate(rack);
    TurnDriver(driver->transform(), 30, {1, 0, 0});
    // More than one frame, so a warning repeated on each update would raise the count above 1.
    RunFrames(2);
    // Scaling a zero vector to unit length would give NaN, which this comparison would catch.
    EXPECT_EQ(instance->transform()->localPosition(), glm::vec3(0, 1, 0));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "StuckRack: velocity has no direction"), 1u);
}

// Scene for the crank lift. The platform and the top mark are children of one space node, while
// the crank stands apart and drives the lift through the sampler. SetUp leaves the lift activated
// at its lowest point.
class LiftTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        // The space is raised to y = 1, so the range of 4 is the gap between platform and top and
        // not the top's world height of 5.
        space = Node("LiftSpace", nullptr, {0, 1, 0});
        engine::GameObject* platformGo = Node("Platform", space->transform());
        platformGo->AddComponent<engine::BoxCollider>()->size = {2, 0.2f, 2};
        platform = platformGo->AddComponent<engine::Rigidbody>();
        // Moved by the lift alone, since gravity does not act on a kinematic body.
        platform->isKinematic = true;
        top = Node("Top", space->transform(), {0, 4, 0});
        crank = Node("Crank", nullptr, {3, 1, 0});
        crankBody = crank->AddComponent<engine::Rigidbody>();
        // The crank must hang in place without being kinematic, because becoming kinematic is how
        // the tests see it lock.
        crankBody->useGravity = false;
        lift = Node("Lift", nullptr)->AddComponent<game::LiftMachinery>();
        lift->moveTarget = platform;
        lift->rotateTarget = crank->transform();
        lift->rotateRB = crankBody;
        lift->maxTS = top->transform();
        lift->t = space->transform();
        lift->machineryInstance = space;  // the platform stands in the instance: a reset lowers it
        lift->activedImmediately = true;
        lift->sampler.axis = {1, 0, 0};
        lift->sampler.connectedBody = crank->transform();
        RunFrames(1);
        InitAndActivate(lift);
    }
    void Crank(float degrees) {
        // Turns in steps of 10 degrees with the sign of the request, so 180 takes 18 steps. Small
        // steps matter because a single turn of 350 ends in the same orientation as one of -10.
        // The slack of 1e-3 prevents an extra step from rounding. Use multiples of 10, as 25 would
        // turn 30.
        for (float done = 0.0f; std::fabs(done) < std::fabs(degrees) - 1e-3f;
             done += std::copysign(10.0f, degrees)) {
            TurnDriver(crank->transform(), std::copysign(10.0f, degrees), {1, 0, 0});
            RunFrames(2);
        }
    }
    engine::GameObject *space = nullptr, *top = nullptr, *crank = nullptr;
    engine::Rigidbody *platform = nullptr, *crankBody = nullptr;
    game::LiftMachinery* lift = nullptr;
};

TEST_F(LiftTest, HalfATurnLiftsHalfWayAndTheLiftStaysWithinItsRange) {
    EXPECT_NEAR(lift->initDistance(), 4.0f, 1e-4f);
    Crank(180.0f);
    // 180 degrees give 2 of 4 units, so a full turn covers the whole range and 90 degrees are
    // worth 1 unit.
    EXPECT_NEAR(lift->PlatformHeight(), 2.0f, 0.02f);
    Crank(-90.0f);
    EXPECT_NEAR(lift->PlatformHeight(), 1.0f, 0.02f);
    // From height 1 this would lead to -1.
    Crank(-180.0f);
    EXPECT_NEAR(lift->PlatformHeight(), 0.0f, 1e-3f);  // never below its start
    // 350 degrees from the bottom give about 3.89, just short of the top. The turning lost below
    // the start must not be remembered, or the next 30 degrees would not get there.
    Crank(350.0f);
    EXPECT_LE(lift->PlatformHeight(), 4.0f + 1e-3f);
    Crank(30.0f);
    // At the top: it stops, tips over and the crank locks.
    EXPECT_FALSE(lift->started());
    EXPECT_TRUE(crankBody->isKinematic);
    RunSeconds(2.2f);
    // A tilt of -60 degrees reads as 300 here.
    EXPECT_NEAR(platform->transform()->localEulerAngles().x, 300.0f, 0.5f);

    // The reset has to undo the end state too: a crank left kinematic would stay locked.
    lift->ResetAsync();
    EXPECT_FALSE(crankBody->isKinematic);
    EXPECT_NEAR(lift->PlatformHeight(), 0.0f, 1e-3f);
}

TEST_F(GearsTest, ATurningTargetTurnsAboutItsAnchorAndBack) {
    auto* target = Node("Turner", nullptr)->AddComponent<game::RotateTargetMachinery>();
    engine::GameObject* instance = Node("Plank", nullptr, {2, 0, 0});
    target->machineryInstance = instance;
    target->anchor = {0, 0, 0};
    target->axis = {0, 1, 0};
    target->angle = 90.0f;
    // The waits of 0.6 s below are longer than this, so each turn is finished when it is checked.
    target->rotateDuration = 0.4f;
    RunFrames(1);
    InitAndActivate(target);
    engine::SendMessage(target->gameObject(), msg::ButtonMachineryPush);
    RunSeconds(0.6f);
    EXPECT_NEAR(target->currentAngle(), 90.0f, 1e-3f);
    glm::vec3 p = instance->transform()->position();
    // A quarter turn about +y through the origin takes (2, 0, 0) to (0, 0, -2). A plank turned in
    // place would still be at x = 2.
    EXPECT_NEAR(p.x, 0.0f, 1e-3f);
    EXPECT_NEAR(p.z, -2.0f, 1e-3f);
    engine::SendMessage(target->gameObject(), msg::ButtonMachineryClose);
    RunSeconds(0.6f);
    EXPECT_NEAR(instance->transform()->position().x, 2.0f, 1e-3f);

    // A reset midway puts the plank back and forgets the angle.
    target->ButtonMachineryOpen();
    // Half of the 0.4 s turn, so the reset hits it while it is moving.
    RunSeconds(0.2f);
    target->ResetAsync();
    // Long enough for the broken-off turn to have finished, so a turn still running after the
    // reset would show up as a moved plank.
    RunSeconds(0.4f);
    EXPECT_EQ(target->currentAngle(), 0.0f);
    EXPECT_NEAR(instance->transform()->position().x, 2.0f, 1e-4f);
}

// Scene with one node that grows to twice its size and turns by 90 degrees. Build sets the
// mechanism up but does not start the growth; the tests do that with a message or with
// StartScaling.
class ScaleAndRotateTest : public StageFixture {
protected:
    void Build(float time) {
        machinery = Node("Grower", nullptr)->AddComponent<game::ScaleAndRotateMachinery>();
        node = Node("Bloom", nullptr);
        machinery->targetList = {node->transform()};
        machinery->targetAngle = 90.0f;
        machinery->targetScale = 2.0f;
        // Passed in by each test because zero is a case of its own.
        machinery->targetTime = time;
        RunFrames(1);
        InitAndActivate(machinery);
    }
    game::ScaleAndRotateMachinery* machinery = nullptr;
    engine::GameObject* node = nullptr;
};

TEST_F(ScaleAndRotateTest, AHiddenSetIsShownAtZeroSizeGrowsAndStaysVisible) {
    Build(1.0f);
    EXPECT_FALSE(node->activeSelf());
    EXPECT_EQ(node->transform()->localScale(), glm::vec3(0.0f));
    engine::SendMessage(machinery->gameObject(), msg::ButtonMachineryOpen);
    EXPECT_TRUE(node->activeSelf());
    RunSeconds(0.5f);
    // Half of the time gives half of the final scale of 2. The tolerance of 0.1 equals 0.05 s of
    // growth.
    EXPECT_NEAR(node->transform()->localScale().x, 1.0f, 0.1f);
    // Brings the total to 1.1 s, just past the end.
    RunSeconds(0.6f);
    EXPECT_FALSE(machinery->isStarting());
    EXPECT_TRUE(node->activeSelf());
    // Compared exactly: the end value has to be set as such, not left at whatever the last frame
    // reached.
    EXPECT_EQ(node->transform()->localScale(), glm::vec3(2.0f));
    glm::quat want = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    EXPECT_NEAR(game::QuaternionAngle(node->transform()->rotation(), want), 0.0f, 1e-3f);
}

TEST_F(ScaleAndRotateTest, AZeroTimeAppliesTheEndAtOnceWithoutNaN) {
    Build(0.0f);
    machinery->StartScaling();
    // No frame has run since the start, so the end state must be applied inside the call itself.
    // Progress as elapsed time over 0 would be undefined.
    EXPECT_FALSE(machinery->isStarting());
    EXPECT_EQ(node->transform()->localScale(), glm::vec3(2.0f));
    glm::quat r = node->transform()->rotation();
    EXPECT_TRUE(std::isfinite(r.x) && std::isfinite(r.w));
    glm::quat want = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    EXPECT_NEAR(game::QuaternionAngle(r, want), 0.0f, 1e-3f);
}

TEST_F(ScaleAndRotateTest, ARestartAndAResetStopEveryTimerTheyReplace) {
    Build(1.0f);
    machinery->StartScaling();
    RunSeconds(0.6f);
    machinery->StartScaling();  // the first timer must not end this one at 1 s
    // 1.2 s after the first start but only 0.6 s after the second, so the growth must still be
    // running.
    RunSeconds(0.6f);
    EXPECT_TRUE(machinery->isStarting());
    machinery->ResetAsync();
    EXPECT_FALSE(node->activeSelf());
    // The second run had 0.4 s left, so a timer that survived the reset would have fired by now
    // and shown the node at full size.
    RunSeconds(1.5f);
    // No timer left to finish it after the reset.
    EXPECT_FALSE(node->activeSelf());
    EXPECT_EQ(node->transform()->localScale(), glm::vec3(0.0f));
}

}  // namespace
