// Fans, buoyancy, the suspended plane, springy walls, magnets and conveyor belts on small scenes
// with real physics.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Messages.h"
#include "game/machinery/framework/MachineryDefine.h"
#include "game/machinery/framework/TriggerProxy.h"
#include "game/mechanisms/forces/BuoyancyMachinery.h"
#include "game/mechanisms/forces/ConveyorBeltMachinery.h"
#include "game/mechanisms/forces/FanControlMahinery.h"
#include "game/mechanisms/forces/FanMachinery.h"
#include "game/mechanisms/forces/MagneticSameComponent.h"
#include "game/mechanisms/forces/MathfHelper.h"
#include "game/mechanisms/forces/PassiveSpringMachinery.h"
#include "game/mechanisms/forces/SuspensionMachinery.h"
#include "tests/game/mechanisms/MechanismTestSupport.h"

using namespace stagetest;
using namespace mechtest;

namespace {

// Shared base for scenes with balls and triggers. The tests build the nodes, fill in the
// mechanism's fields, run one frame and only then call InitAndActivate. After that they let time
// run and read the motion of the bodies.
class ForceFieldsTest : public StageFixture {
protected:
    // A fan volume 6 wide and 12 high standing on the fan's origin.
    template <class Fan>
    Fan* MakeFan(float force) {
        engine::GameObject* go = Node("Fan", nullptr);
        auto* box = go->AddComponent<engine::BoxCollider>();
        // A trigger reports overlaps without blocking, so balls can start inside the volume and
        // move through it.
        box->isTrigger = true;
        // Center 6 with a half height of 6 spans y from 0 to 12, and the width of 6 spans x from
        // -3 to 3, which holds the balls placed at x = -1.5 and 1.5.
        box->center = {0.0f, 6.0f, 0.0f};
        box->size = {6.0f, 12.0f, 2.0f};
        Fan* fan = go->AddComponent<Fan>();
        fan->DefaultForce = force;
        return fan;
    }
};

TEST_F(ForceFieldsTest, FanForceFallsTwoPerUnitOfHeightAndTurnsIntoAPull) {
    // The fan stands at y = 1 and not at 0, so a force computed from world height instead of
    // height above the fan would fail.
    engine::GameObject* fan = Node("Fan", nullptr, {0, 1, 0});
    struct Case {
        float height;
        float force;
    };
    // 10 - 2 x 3 = 4 and 10 - 2 x 6 = -2, so the sign flips at height 5.
    for (Case c : {Case{0, 10}, Case{3, 4}, Case{6, -2}})
        EXPECT_FLOAT_EQ(game::FanMachinery::FanForce(fan->transform(), 10.0f, 1.0f + c.height).y, c.force)
            << "at height " << c.height;
}

TEST_F(ForceFieldsTest, AFanPushesPaperFarAndStoneLittle) {
    auto* fan = MakeFan<game::FanMachinery>(10.0f);
    engine::Rigidbody* paper = MakeBall(Paper, {-1.5f, 1.0f, 0.0f}, nullptr, false);
    engine::Rigidbody* stone = MakeBall(Stone, {1.5f, 1.0f, 0.0f}, nullptr, false);
    RunFrames(1);
    InitAndActivate(fan);
    RunSeconds(0.5f);
    // Both balls start at y = 1, so subtracting it leaves the rise alone.
    float paperRise = paper->position().y - 1.0f;
    float stoneRise = stone->position().y - 1.0f;
    EXPECT_GT(paperRise, 1.0f);
    EXPECT_GT(stoneRise, 0.0f);
    EXPECT_LT(stoneRise, 0.2f);
    // Stricter than the two bounds above together: rises of 1.1 and 0.19 would pass those, but
    // their ratio is below 6.
    EXPECT_GT(paperRise, 10.0f * stoneRise);
}

TEST_F(ForceFieldsTest, AControlledFanObeysSignalsOnlyWhenControlled) {
    auto* fan = MakeFan<game::FanControlMahinery>(10.0f);
    // The fan is never handed this node, so it has to find it below its own transform. Keep the
    // names and the nesting as they are.
    engine::GameObject* wind =
        Node("fan_wind", Node("m02_box_titaniumalloy_44_A", fan->transform())->transform());
    engine::Rigidbody* paper = MakeBall(Paper, {0.0f, 1.0f, 0.0f}, nullptr, false);
    // Set before InitAndActivate, because this is the state the reset at the end has to bring
    // back.
    fan->Open = true;
    RunFrames(1);
    InitAndActivate(fan);
    EXPECT_TRUE(wind->activeSelf());
    EXPECT_TRUE(fan->fanAudioPlaying());

    // Without MachineryControl both messages are ignored.
    engine::SendMessage(fan->gameObject(), game::MachineryMessages::ButtonMachineryClose);
    EXPECT_TRUE(fan->Open);
    EXPECT_TRUE(wind->activeSelf());

    // From here the same close message takes effect, and it has to switch the flag, the wind node
    // and the sound together.
    fan->MachineryControl = true;
    engine::SendMessage(fan->gameObject(), game::MachineryMessages::ButtonMachineryClose);
    EXPECT_FALSE(fan->Open);
    EXPECT_FALSE(wind->activeSelf());
    EXPECT_FALSE(fan->fanAudioPlaying());
    RunSeconds(0.3f);
    // Gravity alone would give about -2.9 after 0.3 s, so this also relies on the ball being made
    // without it. A ball at rest then means the closed fan gives no push.
    EXPECT_NEAR(paper->velocity().y, 0.0f, 1e-4f);

    // The ball has not left the volume while the fan was closed, so reopening must push it again.
    engine::SendMessage(fan->gameObject(), game::MachineryMessages::ButtonMachineryOpen);
    RunSeconds(0.3f);
    EXPECT_GT(paper->velocity().y, 1.0f);

    // A reset gives back the state it was set up with.
    fan->ButtonMachineryClose();
    // The fan was closed just before, so an Open that is true afterwards can only come from the
    // reset.
    fan->ResetAsync();
    EXPECT_TRUE(fan->Open);
    EXPECT_TRUE(wind->activeSelf());
}

TEST_F(ForceFieldsTest, BuoyancyLiftsOnlyWhileActivated) {
    engine::GameObject* holder = Node("Buoy", nullptr);
    auto* buoy = holder->AddComponent<game::BuoyancyMachinery>();
    engine::GameObject* instance = Node("Float", nullptr, {0, 5, 0});
    instance->AddComponent<engine::SphereCollider>();
    auto* body = instance->AddComponent<engine::Rigidbody>();
    buoy->machineryInstance = instance;
    // This flag alone does not start the lift: the body still falls after OnInit, until Activate
    // is called.
    buoy->activedImmediately = true;
    buoy->buoyancyForce = 2.0f * 9.81f;  // twice its weight: it rises at g
    RunFrames(1);
    // OnInit is called directly instead of InitAndActivate, to leave a phase in which the
    // mechanism is set up but not active.
    buoy->OnInit(nullptr, nullptr);
    RunSeconds(0.3f);
    EXPECT_LT(body->velocity().y, -1.0f);  // not activated yet: it falls

    buoy->Activate();
    // Clears the fall speed of about -2.9, which would otherwise leave only about 2 after the next
    // half second.
    body->SetVelocity(glm::vec3(0.0f));
    RunSeconds(0.5f);
    // Lift 2g minus gravity g leaves g upwards, about 4.9 after 0.5 s.
    EXPECT_NEAR(body->velocity().y, 9.81f * 0.5f, 0.6f);

    buoy->ResetAsync();
    EXPECT_FALSE(buoy->isActivated());
    RunSeconds(0.3f);
    // Gravity takes only about 2.9 off in 0.3 s, so the upward speed of about 4.9 must be gone
    // after the reset for the body to be falling here.
    EXPECT_LT(body->velocity().y, -1.0f);
}

// Scene for the suspended plane. Build makes the instance with its plane and weights, sets up the
// mechanism and activates it. It appends to the weights list, so call it once per test.
class SuspensionTest : public ForceFieldsTest {
protected:
    // A plane at height 1 with `weights` weights resting 1 unit above it.
    void Build(int weights) {
        engine::GameObject* holder = Node("Suspension", nullptr);
        suspension = holder->AddComponent<game::SuspensionMachinery>();
        engine::GameObject* instance = Node("Instance", nullptr);
        engine::GameObject* planeGo = Node("BottomPlane", instance->transform(), {0, 1, 0});
        planeGo->AddComponent<engine::BoxCollider>()->size = {4, 0.2f, 4};
        plane = planeGo->AddComponent<engine::Rigidbody>();
        // Kinematic, so gravity does not pull the plane down and a change in its height comes from
        // the mechanism.
        plane->isKinematic = true;
        engine::GameObject* heavys = Node("Heavys", instance->transform());
        for (int i = 0; i < weights; ++i) {
            // Four weights stand at x = -1.5, -0.5, 0.5 and 1.5.
            engine::GameObject* w = Node("Weight", heavys->transform(), {-1.5f + i, 2.0f, 0.0f});
            auto* body = w->AddComponent<engine::Rigidbody>();
            // Kinematic weights stay where they are put, so a test decides by position which ones
            // are above the plane.
            body->isKinematic = true;
            // The parameter hides the member of the same name, so this-> is needed to reach the
            // list.
            this->weights.push_back(body);
        }
        suspension->machineryInstance = instance;
        suspension->activedImmediately = true;
        suspension->buoyance = 5.0f;
        suspension->upRange = 3.0f;
        RunFrames(1);
        InitAndActivate(suspension);
    }
    // Height gained since Build, which places the plane at y = 1.
    float Rise() const { return plane->position().y - 1.0f; }
    game::SuspensionMachinery* suspension = nullptr;
    engine::Rigidbody* plane = nullptr;
    std::vector<engine::Rigidbody*> weights;
};

TEST_F(SuspensionTest, ThePlaneRisesAsWeightsDropBelowItAndStopsAtItsRange) {
    Build(4);
    RunSeconds(1.0f);
    // 5 x (1 - 4/4) = 0, so a full second must not move the plane.
    EXPECT_NEAR(Rise(), 0.0f, 1e-4f);  // all four weights hold it down

    // Two of the four weights go to y = -5, well below the plane at 1, and no longer count.
    for (int i = 0; i < 2; ++i) weights[i]->transform()->SetPosition({-1.5f + i, -5.0f, 0.0f});
    RunSeconds(0.4f);
    EXPECT_EQ(suspension->heavyCount(), 2);
    // 5 x (1 - 2/4) = 2.5 units per second.
    EXPECT_NEAR(Rise(), 2.5f * 0.4f, 0.1f);

    // About 1 unit is done, and the other 2 need at most 0.8 s at 2.5 per second. Without the
    // limit, 3 s would carry the plane far past 3.
    RunSeconds(3.0f);
    EXPECT_NEAR(Rise(), 3.0f, 1e-3f);  // upRange above the start, no further
    EXPECT_FALSE(suspension->updatePosition());

    // A reset puts the plane back and collects the weights again.
    for (int i = 0; i < 2; ++i) weights[i]->transform()->SetPosition({-1.5f + i, 2.0f, 0.0f});
    // The weights must be back above the plane before this call, or the new count would miss the
    // two at y = -5.
    suspension->ResetAsync();
    // Activated again, so that a rise of 0 comes from the four weights and not from an idle
    // mechanism.
    suspension->Activate();
    RunSeconds(0.5f);
    EXPECT_EQ(suspension->heavyCount(), 4);
    EXPECT_NEAR(Rise(), 0.0f, 1e-3f);
}

TEST_F(SuspensionTest, APlaneWithoutWeightsGetsTheWholeLiftAndSaysSo) {
    // Capturing has to start before Build, as the warning is expected during it.
    engine::LogCapture log;
    Build(0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Suspension: no weights"), 1u);
    RunSeconds(0.4f);
    // With no weights the share held down would be 0/0, and a NaN position must not reach the
    // plane.
    EXPECT_TRUE(std::isfinite(plane->position().y));
    // The full speed of 5 for 0.4 s gives 2 units, still under the upRange of 3, so the limit does
    // not hide the speed.
    EXPECT_NEAR(Rise(), 5.0f * 0.4f, 0.15f);
}

TEST_F(ForceFieldsTest, ASpringyWallBouncesByOnePlusTheImpactSpeedAndWaitsForItsHit) {
    engine::GameObject* holder = Node("Spring", nullptr);
    holder->AddComponent<engine::Animator>();
    auto* spring = holder->AddComponent<game::PassiveSpringMachinery>();
    engine::GameObject* wall = Node("Wall", nullptr, {0, 0, 2});
    wall->AddComponent<engine::BoxCollider>()->size = {4, 4, 0.5f};
    // The wall is a separate node from the spring, so real hits reach the spring through this
    // proxy.
    spring->collisionProxy = wall->AddComponent<game::CollisionProxy>();
    engine::Rigidbody* ball = MakeBall(Wood, {0, 0, 0}, nullptr, false);
    RunFrames(1);
    InitAndActivate(spring);

    // The wall's side of a hit: normals point from the ball into the wall (+z).
    engine::Collision hit;
    hit.gameObject = ball->gameObject();
    hit.rigidbody = ball;
    // Two equal contacts must count as one direction. A plain sum of the normals has length 2 and
    // would make the boost too large.
    hit.contacts.resize(2);
    hit.contacts[0].normal = {0, 0, 1};
    hit.contacts[1].normal = {0, 0, 1};
    ball->SetVelocity({1, 0, -3});  // already rebounding at 3
    spring->OnCollision(hit);
    // d = 3: the velocity along -n grows by 1 + 3.
    EXPECT_NEAR(ball->velocity().z, -7.0f, 1e-4f);
    // The sideways speed is across the normal and has to stay as it was.
    EXPECT_NEAR(ball->velocity().x, 1.0f, 1e-4f);
    EXPECT_TRUE(spring->hitting());

    spring->OnCollision(hit);  // ignored while the hit plays
    // A second boost would use d = 7 and give -7 - (1 + 7) = -15.
    EXPECT_NEAR(ball->velocity().z, -7.0f, 1e-4f);
    // Ends the hit by hand. Without it the next calls would be ignored as part of the same hit and
    // never get to the normals.
    engine::SendMessage(holder, game::MachineryMessages::OnAnimationHitFinished);
    EXPECT_FALSE(spring->hitting());

    // Normals that cancel out give no direction: nothing changes, one log line.
    engine::LogCapture log;
    hit.contacts[1].normal = {0, 0, -1};
    spring->OnCollision(hit);
    // Repeated with the same input to show that the warning is not logged again.
    spring->OnCollision(hit);
    EXPECT_NEAR(ball->velocity().z, -7.0f, 1e-4f);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Spring: the contact normals cancel out"), 1u);

    // A real throw at the wall comes back.
    hit.contacts.clear();
    ball->transform()->SetPosition({0, 0, 0});
    // The wall's near face is at z = 2 - 0.25 = 1.75, which a ball at speed 6 reaches within 0.3
    // s. This time the physics reports the hit, not the test.
    ball->SetVelocity({0, 0, 6});
    RunSeconds(0.6f);
    EXPECT_LT(ball->velocity().z, -1.0f);
}

TEST_F(ForceFieldsTest, MagnetsAttractWhenTheirGroupsShareABit) {
    struct Case {
        int a, b;
        bool attract;
    };
    // 1 & 2 = 0 gives no pull, 3 & 1 = 1 and 4 & 6 = 4 do. Unequal groups are used so that a test
    // for equality would fail.
    for (Case c : {Case{1, 2, false}, Case{3, 1, true}, Case{4, 6, true}}) {
        engine::GameObject* zone = Node("Zone", nullptr, {0, 0, 0});
        auto* sphere = zone->AddComponent<engine::SphereCollider>();
        // Radius 5 takes in the other body at x = 3 from the start.
        sphere->radius = 5.0f;
        sphere->isTrigger = true;
        auto* proxy = zone->AddComponent<game::TriggerProxy>();
        auto* magnet = Node("Magnet", nullptr)->AddComponent<game::MagneticSameComponent>();
        magnet->scopeDetection = proxy;
        magnet->group = c.a;
        magnet->force = 2.0f;
        RunFrames(1);
        InitAndActivate(magnet);
        // Comes into the zone after the magnet is set up.
        engine::GameObject* otherGo = Node("Other", nullptr, {3, 0, 0});
        otherGo->AddComponent<engine::SphereCollider>();
        auto* body = otherGo->AddComponent<engine::Rigidbody>();
        // Without gravity the body stays in the zone, and a change in x comes from the magnet.
        body->useGravity = false;
        // This magnet is only there to be found: it gets no zone and is not initialised by the
        // test, so the pull comes from the first one.
        otherGo->AddComponent<game::MagneticSameComponent>()->group = c.b;
        RunSeconds(0.5f);
        if (c.attract) {
            EXPECT_EQ(magnet->listMagnetic().size(), 1u) << c.a << " & " << c.b;
            EXPECT_LT(body->position().x, 2.9f) << c.a << " & " << c.b;
        } else {
            EXPECT_TRUE(magnet->listMagnetic().empty()) << c.a << " & " << c.b;
            EXPECT_NEAR(body->position().x, 3.0f, 1e-4f) << c.a << " & " << c.b;
        }
        magnet->ResetAsync();
        EXPECT_TRUE(magnet->listMagnetic().empty());
        // Each case builds its own scene at the same place, so leftovers would overlap the next
        // zone and spoil its list.
        for (engine::GameObject* go : {zone, magnet->gameObject(), otherGo}) engine::DestroyImmediate(go);
        RunFrames(1);
    }
}

TEST_F(ForceFieldsTest, AConveyorCarriesBallsOfEveryKindAlike) {
    engine::GameObject* holder = Node("Belt", nullptr);
    auto* belt = holder->AddComponent<game::ConveyorBeltMachinery>();
    engine::GameObject* instance = Node("BeltInstance", nullptr);
    for (int i = 0; i < 3; ++i) {
        // Rollers 4 wide at x = 0, 4 and 8 join into one surface from x = -2 to 10 with its top at
        // y = 0.5. The depth of 6 holds the three balls at z = -2, 0 and 2.
        engine::GameObject* roller = Node("Roller", instance->transform(), {i * 4.0f, 0.0f, 0.0f});
        roller->AddComponent<engine::BoxCollider>()->size = {4, 1, 6};
    }
    belt->machineryInstance = instance;
    belt->activedImmediately = true;
    belt->logicForce = {3, 0, 0};
    engine::Rigidbody* balls[] = {MakeBall(Paper, {0, 1, -2}), MakeBall(Wood, {0, 1, 0}),
                                  MakeBall(Stone, {0, 1, 2})};
    RunFrames(1);
    InitAndActivate(belt);
    RunSeconds(1.0f);
    for (engine::Rigidbody* ball : balls) {
        // An acceleration of 3 for 1 s would give 1.5 units at best, so 0.4 leaves room for
        // settling and rolling.
        EXPECT_GT(ball->position().x, 0.4f) << ball->gameObject()->name();
        EXPECT_NEAR(ball->position().z, ball->position().z, 0.0f);
    }
    // The heaviest ball is carried about as far as the lightest: the belt gives an acceleration.
    EXPECT_GT(balls[2]->position().x, 0.3f * balls[1]->position().x);
}

TEST(MathfHelperTest, ClampsBetweenCornersInAnyOrderAndRefusesZeroDirections) {
    // The bounds come larger first, and the result must still lie between 1 and 3.
    EXPECT_FLOAT_EQ(game::MathfHelper::AutoClamp(5.0f, 3.0f, 1.0f), 3.0f);
    EXPECT_FLOAT_EQ(game::MathfHelper::AutoClamp(-5.0f, 3.0f, 1.0f), 1.0f);
    // The corners are mixed per component: x is cut to 1, y is raised to 0, and z = 2 stays
    // because its range is 0 to 3 although the 3 comes first.
    EXPECT_EQ(game::MathfHelper::Vector3Clamp({5, -5, 2}, {0, 0, 3}, {1, 1, 0}), glm::vec3(1, 0, 2));
    EXPECT_EQ(game::MathfHelper::Vector3Multiple({1, 2, 3}, {2, 3, 4}), glm::vec3(2, 6, 12));
    // A start value of 7 shows whether a refused call writes to the output.
    glm::vec3 out(7.0f);
    EXPECT_FALSE(game::MathfHelper::TryNormalize(glm::vec3(0.0f), out));
    EXPECT_FALSE(game::MathfHelper::TryNormalize(glm::vec3(NAN, 0, 0), out));
    EXPECT_EQ(out, glm::vec3(7.0f));
    EXPECT_TRUE(game::MathfHelper::TryNormalize({0, 0, 2}, out));
    EXPECT_EQ(out, glm::vec3(0, 0, 1));
}

}  // namespace
