// Rotors and swings on small scenes with real physics: step rhythm, reversing, one-shot boards,
// swinging cylinders, pendulums and sandbags keeping their arcs, a flap tipping the ball off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Joints.h"
#include "engine/scene/Messages.h"
#include "game/machinery/framework/MachineryMessages.h"
#include "game/mechanisms/doors/QuaternionAngle.h"
#include "game/mechanisms/rotors/AutoRotateAngularVelocity.h"
#include "game/mechanisms/rotors/AutoRotateForce.h"
#include "game/mechanisms/rotors/AutoRotateKinematic.h"
#include "game/mechanisms/rotors/PendulumMachinery.h"
#include "game/mechanisms/rotors/ReversibleRotateMachinery.h"
#include "game/mechanisms/rotors/RotatingBoardMachinery.h"
#include "game/mechanisms/rotors/RotatingBoardPhysicsMachinery.h"
#include "game/mechanisms/rotors/SandbagMachinery.h"
#include "game/mechanisms/rotors/StepRotateKinematic.h"
#include "game/mechanisms/rotors/SwingCylinederMachinery.h"
#include "tests/game/mechanisms/MechanismTestSupport.h"

using namespace stagetest;
using namespace mechtest;
namespace msg = game::MachineryMessages;

namespace {

using RotorsTest = StageFixture;

// Degrees the transform has turned about x from identity (signed, -180..180).
float TurnAboutX(engine::Transform* t) {
    glm::quat q = t->localRotation();
    // A turn of a degrees about x is stored as x = sin(a/2) and w = cos(a/2), so twice the
    // arctangent gives a back: at 22.5 degrees x is about 0.195 and w about 0.981. The reading
    // only means something while the node turns about x alone.
    return glm::degrees(2.0f * std::atan2(q.x, q.w));
}

// Drives the rotor by hand for 300 physics steps and checks the angle at each boundary between
// turning and pausing. Time left over in a step has to be carried into the next phase. If it were
// dropped, each phase would round up to whole steps and the rotor would fall behind its 0.75 s
// rhythm.
TEST_F(RotorsTest, AStepRotorKeepsAnExactRhythmAcrossPhysicsSteps) {
    engine::GameObject* holder = Node("Turnstile", nullptr);
    engine::GameObject* instance = Node("TurnstileInstance", nullptr);
    auto* rotor = holder->AddComponent<game::StepRotateKinematic>();
    rotor->machineryInstance = instance;
    RunFrames(1);
    InitAndActivate(rotor);
    // 22.5 degrees in 0.25 s, then 0.5 s still: the step ends inside the 13th physics step.
    auto stepTo = [&](int steps) {
        // FixedUpdate is called directly instead of running frames, so the number of physics steps
        // is exact and each expected angle can be worked out by hand.
        for (int i = 0; i < steps; ++i) rotor->FixedUpdate();
    };
    // A step is 0.02 s, so at 90 degrees per second it turns 1.8 degrees: 12 steps are 0.24 s and
    // 21.6 degrees.
    stepTo(12);
    EXPECT_NEAR(TurnAboutX(instance->transform()), 21.6f, 1e-3f);
    // Only 0.01 s of turning is left, worth 0.9 degrees. The angle must stop at exactly 22.5 and
    // not run on to 23.4, and the other 0.01 s of this step already counts towards the pause.
    stepTo(1);
    EXPECT_NEAR(TurnAboutX(instance->transform()), 22.5f, 1e-3f);
    EXPECT_TRUE(rotor->paused());
    stepTo(24);  // 0.49 s of the pause gone in 0.48 s since the 0.01 s left over
    EXPECT_NEAR(TurnAboutX(instance->transform()), 22.5f, 1e-3f);
    stepTo(1);  // the pause ends 0.01 s in: 0.01 s of turning
    EXPECT_NEAR(TurnAboutX(instance->transform()), 23.4f, 1e-3f);
    // The long run: every 0.75 s one more step, whatever the step length.
    stepTo(300 - 38);  // 6 s: eight whole steps and pauses, 180 degrees
    // 38 steps have been made above, so this is step 300. Eight cycles of 0.75 s make 6 s, and 8
    // times 22.5 is 180 degrees. The angle between the two rotations is compared because a signed
    // reading can come out as plus or minus 180 here.
    EXPECT_NEAR(game::QuaternionAngle(instance->transform()->localRotation(), glm::quat(1, 0, 0, 0)), 180.0f,
                0.05f);
}

// Calls OnInit, Activate and ResetAsync one by one, to show that only Activate sets this rotor
// going, unlike the rotors that already turn during loading.
TEST_F(RotorsTest, AStepRotorWaitsForItsActivationAfterLoadingAndAfterAReset) {
    engine::GameObject* holder = Node("Turnstile", nullptr);
    engine::GameObject* instance = Node("TurnstileInstance", nullptr);
    auto* rotor = holder->AddComponent<game::StepRotateKinematic>();
    rotor->machineryInstance = instance;
    RunFrames(1);
    rotor->OnInit(nullptr, nullptr);  // loaded; the stage still counting down
    // 20 steps are 0.4 s, longer than the 0.25 s of one whole turn step, so a rotor that had
    // started by itself would show clearly.
    for (int i = 0; i < 20; ++i) rotor->FixedUpdate();
    EXPECT_NEAR(TurnAboutX(instance->transform()), 0.0f, 1e-4f);
    rotor->Activate();
    // Five steps of 1.8 degrees leave the rotor at 9, in the middle of a turn step, so the reset
    // that follows has both a pose and unfinished progress to throw away.
    for (int i = 0; i < 5; ++i) rotor->FixedUpdate();
    EXPECT_NEAR(TurnAboutX(instance->transform()), 9.0f, 1e-3f);
    rotor->ResetAsync();  // put back, and still until the part is activated again
    for (int i = 0; i < 20; ++i) rotor->FixedUpdate();
    EXPECT_NEAR(TurnAboutX(instance->transform()), 0.0f, 1e-4f);
    rotor->Activate();
    // 13 steps reach the end of a whole turn step. If the 9 degrees from before the reset still
    // counted as progress, the rotor would pause at 13.5 instead of 22.5.
    for (int i = 0; i < 13; ++i) rotor->FixedUpdate();
    EXPECT_NEAR(TurnAboutX(instance->transform()), 22.5f, 1e-3f);  // its first step in full
    EXPECT_TRUE(rotor->paused());
}

// The rotors that start turning at loading: what a rotor of each kind turns, built in the scene.
struct LoadTurningRotor {
    const char* name;
    game::UniversalMachinery* rotor;
    // The node whose rotation is measured. It differs by kind: the instance, a separate body, or
    // the rotor's own holder.
    engine::Transform* turned;
};

// Builds one rotor for kind 0, 1 or 2; any other value also gives the swinging cylinder. The tag
// goes into the node names to tell the rotors of different rounds apart, and x sets the kinds
// apart in space. The rotor is returned before OnInit, so the caller decides when loading begins.
LoadTurningRotor MakeLoadTurningRotor(int kind, const std::string& tag, float x) {
    engine::GameObject* holder = Node("Rotor" + tag, nullptr, {x, 2, 0});
    engine::GameObject* instance = Node("Instance" + tag, holder->transform());
    switch (kind) {
        case 0: {
            auto* rotor = holder->AddComponent<game::AutoRotateKinematic>();
            rotor->machineryInstance = instance;
            rotor->rotateVelocity = 40.0f;
            return {"kinematic rotor", rotor, instance->transform()};
        }
        case 1: {
            // The sails have no parent, so destroying the holder does not take them along; the
            // test has to destroy them itself.
            engine::GameObject* sails = Node("Sails" + tag, nullptr, {x, 2, 0});
            sails->AddComponent<engine::BoxCollider>()->size = {3, 0.2f, 0.2f};
            auto* body = sails->AddComponent<engine::Rigidbody>();
            // Without gravity and with its position frozen, the body can only turn where it
            // stands, so its rotation shows the effect of the torque alone.
            body->useGravity = false;
            body->constraints = engine::RigidbodyConstraints::FreezePosition;
            auto* rotor = holder->AddComponent<game::AutoRotateForce>();
            rotor->machineryInstance = instance;
            rotor->baffleTS = sails->transform();  // outside the instance, as stage 13's mill
            rotor->foce = 1.0f;
            return {"torque rotor", rotor, sails->transform()};
        }
        default: {
            // This kind swings the holder it sits on, not the instance below it, which is why the
            // holder's transform is returned as the turned node.
            auto* rotor = holder->AddComponent<game::SwingCylinederMachinery>();
            rotor->machineryInstance = instance;
            // The ends lie at different distances from the starting pose, 50 degrees one way and
            // 20 the other, so a swing resumed in the wrong phase does not pass for the right one
            // by symmetry.
            rotor->rotateInterval = {-50.0f, 20.0f};
            rotor->localRotateAxis = {1, 0, 0};
            return {"swinging cylinder", rotor, holder->transform()};
        }
    }
}

// They turn through the loading, a talk and the countdown, but play always meets them the same way:
// their turn counts from the start of play, so its length cannot change the route's timing. After
// a reset the part's next activation leaves them where the reset put them.
TEST_F(RotorsTest, RotorsTurningFromLoadingMeetPlayTheSameWayHoweverLongItTook) {
    // With one physics step to each frame, RunFrames(37) is exactly 37 steps of loading. Otherwise
    // the count of steps after activation could vary with the loading time and blur the
    // comparison.
    runner = engine::HeadlessRunner(engine::Time::fixedDeltaTime);  // one physics step a frame
    for (int kind = 0; kind < 3; ++kind) {
        glm::quat expected{1, 0, 0, 0};
        // Zero has to come first: its pose after 40 steps of play becomes the expected one for 37
        // and 131 steps of loading.
        for (int loadingSteps : {0, 37, 131}) {
            std::string tag = std::to_string(kind) + "_" + std::to_string(loadingSteps);
            LoadTurningRotor r = MakeLoadTurningRotor(kind, tag, 10.0f * kind);
            RunFrames(1);
            glm::quat loaded = r.turned->rotation();
            // From here to Activate the rotor is loaded but not yet in play, the state in which
            // these kinds already turn.
            r.rotor->OnInit(nullptr, nullptr);
            RunFrames(loadingSteps);
            if (loadingSteps > 0) {  // it does turn while loading
                EXPECT_GT(game::QuaternionAngle(r.turned->rotation(), loaded), 0.01f) << r.name;
            }
            r.rotor->Activate();  // play starts
            RunFrames(40);
            glm::quat atPlay = r.turned->rotation();
            EXPECT_GT(game::QuaternionAngle(atPlay, loaded), 1.0f) << r.name << " does not turn in play";
            if (loadingSteps == 0) {
                expected = atPlay;
            } else {
                // The bound is tight on purpose. At 40 degrees per second the kinematic rotor
                // turns 0.8 degrees a step, so 37 loading steps counted into play would put it
                // 29.6 degrees off.
                EXPECT_LT(game::QuaternionAngle(atPlay, expected), 1e-3f)
                    << r.name << " after " << loadingSteps << " steps of loading";
            }
            // A reset puts it back and play resumes at once: that activation keeps the pose.
            r.rotor->ResetAsync();
            RunFrames(5);
            // Taken straight before Activate, with no frame run between the two readings, so any
            // difference can only come from the activation itself.
            glm::quat resumed = r.turned->rotation();
            r.rotor->Activate();
            EXPECT_LT(game::QuaternionAngle(r.turned->rotation(), resumed), 1e-4f) << r.name;
            r.rotor->Clear();
            engine::Destroy(r.rotor->gameObject());
            // Only the torque rotor turns a node outside its holder. In the other kinds the turned
            // node is the holder or its child and goes with it.
            if (kind == 1) engine::Destroy(r.turned->gameObject());
        }
    }
}

// With a speed of zero a turn step would never be completed, and dividing its angle by the speed
// gives no finite time. The rotor must therefore keep a finite, unchanged rotation, and both the
// log and the validity check must name the field.
TEST_F(RotorsTest, AStepRotorWithoutSpeedStaysStillWithOneLogLine) {
    engine::GameObject* holder = Node("StuckTurnstile", nullptr);
    engine::GameObject* instance = Node("StuckInstance", nullptr);
    auto* rotor = holder->AddComponent<game::StepRotateKinematic>();
    rotor->machineryInstance = instance;
    rotor->rotateVelocity = 0.0f;
    RunFrames(1);
    // The capture starts before the rotor is set up, so it holds a warning given at setup as well
    // as one given while stepping. The 100 steps that follow would expose a warning repeated on
    // each step.
    engine::LogCapture log;
    InitAndActivate(rotor);
    for (int i = 0; i < 100; ++i) rotor->FixedUpdate();
    glm::quat q = instance->transform()->localRotation();
    EXPECT_TRUE(std::isfinite(q.w) && std::isfinite(q.x));
    EXPECT_NEAR(game::QuaternionAngle(q, glm::quat(1, 0, 0, 0)), 0.0f, 1e-4f);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "StuckTurnstile: rotateVelocity is zero"), 1u);
    game::MachineryReport report;
    rotor->CheckMachineryValid(report);
    ASSERT_EQ(report.findings.size(), 1u);
    EXPECT_EQ(report.findings[0].field, "rotateVelocity");
}

// Runs two rotors side by side through the same steps to set their answers to button messages
// apart: the paddle stops and starts, while the wheel keeps turning and changes direction.
TEST_F(RotorsTest, SteadyRotorsTurnStopToggleAndReverse) {
    engine::GameObject* a = Node("Paddle", nullptr);
    engine::GameObject* aInstance = Node("PaddleInstance", nullptr);
    auto* paddle = a->AddComponent<game::AutoRotateKinematic>();
    paddle->machineryInstance = aInstance;
    engine::GameObject* r = Node("Wheel", nullptr);
    engine::GameObject* rInstance = Node("WheelInstance", nullptr);
    auto* wheel = r->AddComponent<game::ReversibleRotateMachinery>();
    wheel->machineryInstance = rInstance;
    RunFrames(1);
    InitAndActivate(paddle);
    InitAndActivate(wheel);
    // Ten steps of 1.8 degrees bring both to 18.
    for (int i = 0; i < 10; ++i) paddle->FixedUpdate(), wheel->FixedUpdate();
    EXPECT_NEAR(TurnAboutX(aInstance->transform()), 18.0f, 1e-3f);
    EXPECT_NEAR(TurnAboutX(rInstance->transform()), 18.0f, 1e-3f);

    engine::SendMessage(a, msg::ButtonMachineryPush);   // toggled off
    engine::SendMessage(r, msg::ButtonMachineryClose);  // turns back instead of stopping
    EXPECT_TRUE(wheel->rotating());
    // The paddle stands at 18 for these 20 steps, while the wheel goes back 36 degrees, from 18 to
    // -18.
    for (int i = 0; i < 20; ++i) paddle->FixedUpdate(), wheel->FixedUpdate();
    EXPECT_NEAR(TurnAboutX(aInstance->transform()), 18.0f, 1e-3f);
    EXPECT_NEAR(TurnAboutX(rInstance->transform()), -18.0f, 1e-3f);
    // Open starts the stopped paddle again and turns the wheel forward again. Ten more steps add
    // 18 degrees to each, which gives 36 for the paddle and 0 for the wheel.
    engine::SendMessage(a, msg::ButtonMachineryOpen);
    engine::SendMessage(r, msg::ButtonMachineryOpen);
    for (int i = 0; i < 10; ++i) paddle->FixedUpdate(), wheel->FixedUpdate();
    EXPECT_NEAR(TurnAboutX(aInstance->transform()), 36.0f, 1e-3f);
    EXPECT_NEAR(TurnAboutX(rInstance->transform()), 0.0f, 1e-3f);
}

TEST_F(RotorsTest, AKinematicPaddleSweepsTheBallAside) {
    Floor(nullptr, {0, 0, 0}, {20, 1, 20});
    engine::GameObject* holder = Node("Sweeper", nullptr, {0, 0.6f, 0});
    engine::GameObject* instance = Node("SweeperInstance", holder->transform());
    auto* arm = instance->AddComponent<engine::BoxCollider>();
    arm->size = {6, 0.8f, 0.3f};
    // Shifting the 6 long box by 3 puts one end on the turning axis, so the arm reaches from 0 to
    // 6 on one side only. The ball, about 4.5 from the axis, lies within its reach.
    arm->center = {3, 0, 0};
    // A kinematic body pushes the ball without being slowed or moved by it, so the arm keeps its
    // path through the contact.
    instance->AddComponent<engine::Rigidbody>()->isKinematic = true;
    auto* rotor = holder->AddComponent<game::AutoRotateKinematic>();
    rotor->machineryInstance = instance;
    rotor->rotateAxis = {0, 1, 0};
    rotor->rotateVelocity = 90.0f;
    engine::Rigidbody* ball = MakeBall(Wood, {4, 0.5f, -2});
    RunFrames(1);
    InitAndActivate(rotor);
    // Two seconds at 90 degrees per second are half a turn. The ball sits about 27 degrees round
    // from the arm's starting line, so the arm gets to it early in the run.
    RunSeconds(2.0f);
    // Swept round from (4, -2): the arm turning about +y in a left-handed frame pushes it to -z
    // and on round; it has moved well away from where it sat.
    glm::vec3 p = ball->position();
    EXPECT_GT(glm::length(glm::vec2(p.x - 4.0f, p.z + 2.0f)), 1.0f);
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.z));
}

// Lets a ball pass the edge of a freely moving disc and checks that the rotor holds the spin about
// z, the tilt and the height. The disc has no frozen axes, so nothing in its setup would keep it
// straight.
TEST_F(RotorsTest, AnAngularVelocityRotorKeepsItsSpinAndTiltAfterAHit) {
    engine::GameObject* holder = Node("Spinner", nullptr, {0, 2, 0});
    engine::GameObject* disc = Node("Disc", nullptr, {0, 2, 0});
    auto* box = disc->AddComponent<engine::BoxCollider>();
    box->size = {4, 4, 0.4f};
    auto* body = disc->AddComponent<engine::Rigidbody>();
    body->useGravity = false;
    // Without drag or gravity the spin does not fade and the disc does not drop by itself, which
    // leaves the rotor and the ball as the causes of any change.
    body->angularDrag = 0.0f;
    body->mass = 5.0f;
    auto* rotor = holder->AddComponent<game::AutoRotateAngularVelocity>();
    rotor->machineryInstance = Node("SpinnerInstance", nullptr);
    rotor->Body = body;
    rotor->RotateAxis = {0, 0, 1};
    rotor->AngularVelocity = 2.0f;
    RunFrames(1);
    InitAndActivate(rotor);
    RunSeconds(0.5f);
    EXPECT_NEAR(body->angularVelocity().z, 2.0f, 1e-3f);
    // The disc's corners reach about 2.83 from its axis, and the ball flies past centred at 3. A
    // touch that far out would tilt the disc as well as slow it, and at speed 8 the ball gets
    // there in under half a second.
    engine::Rigidbody* ball = MakeBall(Stone, {3, 2.0f, -3}, nullptr, false);
    ball->SetVelocity({0, 0, 8});
    RunSeconds(1.5f);
    EXPECT_GT(ball->position().z, 1.0f);  // it went by
    EXPECT_NEAR(body->angularVelocity().z, 2.0f, 0.05f);
    EXPECT_NEAR(body->angularVelocity().x, 0.0f, 1e-3f);
    // Spinning about z leaves the forward axis where it was, so any loss in its z component is
    // tilt.
    glm::vec3 forward = disc->transform()->forward();
    EXPECT_NEAR(std::fabs(forward.z), 1.0f, 1e-3f);  // no tilt left about x or y
    EXPECT_NEAR(disc->transform()->position().y, 2.0f, 1e-3f);
}

// The speed is only required to exceed a low bound, since a torque builds it up gradually. The
// stop is checked closely: after Close the blade must be still within 0.2 s and not coast.
TEST_F(RotorsTest, ATorqueRotorSpinsUpAndStopsDead) {
    engine::GameObject* holder = Node("Mill", nullptr);
    engine::GameObject* blade = Node("Blade", nullptr, {0, 3, 0});
    blade->AddComponent<engine::BoxCollider>()->size = {3, 0.2f, 0.2f};
    auto* body = blade->AddComponent<engine::Rigidbody>();
    body->useGravity = false;
    body->constraints = engine::RigidbodyConstraints::FreezePosition;
    auto* rotor = holder->AddComponent<game::AutoRotateForce>();
    rotor->machineryInstance = Node("MillInstance", nullptr);
    rotor->baffleTS = blade->transform();
    rotor->foce = 1.0f;
    RunFrames(1);
    InitAndActivate(rotor);
    RunSeconds(1.0f);
    EXPECT_GT(body->angularVelocity().y, 0.1f);
    engine::SendMessage(holder, msg::ButtonMachineryClose);
    RunSeconds(0.2f);
    EXPECT_NEAR(glm::length(body->angularVelocity()), 0.0f, 1e-3f);
}

// The mechanism swings its own holder, so the angles are read from that node. The extremes are
// gathered after each step, because the turning point can fall between two checks.
TEST_F(RotorsTest, ASwingingCylinderGoesToItsRightEndFirstThenBetweenBoth) {
    engine::GameObject* holder = Node("Log", nullptr);
    auto* swing = holder->AddComponent<game::SwingCylinederMachinery>();
    swing->rotateInterval = {-30.0f, 30.0f};
    swing->localRotateAxis = {1, 0, 0};
    swing->machineryInstance = Node("LogInstance", nullptr);
    RunFrames(1);
    InitAndActivate(swing);
    float lowest = 0.0f, highest = 0.0f;
    for (int i = 0; i < 50; ++i) {  // 1 s at 30 degrees per second: at +30
        swing->FixedUpdate();
        highest = std::max(highest, TurnAboutX(holder->transform()));
    }
    // It turns round once within 1 degree of an end.
    EXPECT_NEAR(TurnAboutX(holder->transform()), 30.0f, 1.3f);
    EXPECT_NEAR(highest, 30.0f, 1.0f);
    // 150 steps are 3 s, or 90 degrees of travel: 60 down to -30 and 30 back up to 0.
    for (int i = 0; i < 150; ++i) {  // 2 s back to -30, 1 s towards +30
        swing->FixedUpdate();
        lowest = std::min(lowest, TurnAboutX(holder->transform()));
        highest = std::max(highest, TurnAboutX(holder->transform()));
    }
    EXPECT_NEAR(lowest, -30.0f, 1.0f);
    EXPECT_NEAR(highest, 30.0f, 1.0f);
    // The tolerance is wide because each end may be left up to 1 degree early. With steps of 0.6
    // degrees, turning round at 29.4 and then at -29.4 leaves the log near 2.4 instead of 0.
    EXPECT_NEAR(TurnAboutX(holder->transform()), 0.0f, 3.0f);
    engine::SendMessage(holder, msg::ButtonMachineryClose);
    // Read after Close, so the steps that follow must keep this very pose: the log stops where it
    // is and does not return to its start.
    float held = TurnAboutX(holder->transform());
    for (int i = 0; i < 20; ++i) swing->FixedUpdate();
    EXPECT_NEAR(TurnAboutX(holder->transform()), held, 1e-4f);
}

// A weight of mass 2 on a rod of 3 hung from a hinge at `pivot`, swinging along x.
engine::Rigidbody* HangWeight(const std::string& name, glm::vec3 pivot) {
    engine::GameObject* weight = Node(name, nullptr, pivot - glm::vec3(0, 3, 0));
    weight->AddComponent<engine::SphereCollider>()->radius = 0.4f;
    auto* body = weight->AddComponent<engine::Rigidbody>();
    body->mass = 2.0f;
    auto* hinge = weight->AddComponent<engine::HingeJoint>();
    hinge->axis = {0, 0, 1};
    // The anchor is in the weight's own space and must match the 3 by which the node was placed
    // below the pivot; together they put the hinge exactly at the pivot. The axis along z keeps
    // the swing in the x-y plane.
    hinge->anchor = {0, 3, 0};
    return body;
}

TEST_F(RotorsTest, APendulumAndASandbagKeepTheirArcs) {
    engine::GameObject* pendulumHolder = Node("Pendulum", nullptr);
    engine::GameObject* pendulumInstance = Node("PendulumInstance", nullptr);
    engine::GameObject* arm = Node("Arm", pendulumInstance->transform());
    engine::Rigidbody* bob = HangWeight("Bob", {0, 6, 0});
    // The weight is placed in the world first and then hung under the arm with its world position
    // kept. This has to happen before setup, because the pendulum is given its weight by the path
    // Arm/Bob below its instance.
    bob->transform()->SetParent(arm->transform(), true);
    auto* pendulum = pendulumHolder->AddComponent<game::PendulumMachinery>();
    pendulum->machineryInstance = pendulumInstance;
    pendulum->sphereChildPath = "Arm/Bob";
    pendulum->height = 1.0f;
    pendulum->delayStartup = 0.5f;

    engine::GameObject* sandbagHolder = Node("Sandbag", nullptr, {10, 0, 0});
    engine::Rigidbody* bag = HangWeight("Bag", {10, 6, 0});
    auto* sandbag = sandbagHolder->AddComponent<game::SandbagMachinery>();
    sandbag->machineryInstance = Node("SandbagInstance", nullptr);
    sandbag->sphere = bag->transform();
    sandbag->height = 1.0f;
    RunFrames(1);
    InitAndActivate(pendulum);
    InitAndActivate(sandbag);
    // 0.3 s is inside the pendulum's delay of 0.5 s; the next 0.5 s bring the total to 0.8 s and
    // past it.
    RunSeconds(0.3f);
    EXPECT_FALSE(pendulum->swinging());  // waiting for its delay
    EXPECT_NEAR(glm::length(bob->velocity()), 0.0f, 1e-3f);
    RunSeconds(0.5f);
    EXPECT_TRUE(pendulum->swinging());
    EXPECT_TRUE(sandbag->swinging());

    // Over many swings both keep rising to about `height` above their lowest point.
    float bobTop = -1e9f, bagTop = -1e9f;
    // The first 10 s are left out of the measurement, so a swing that dies down or builds up over
    // time is caught, not just the first kick.
    RunSeconds(10.0f);
    for (int i = 0; i < 240; ++i) {
        RunFrames(1);
        bobTop = std::max(bobTop, bob->position().y);
        bagTop = std::max(bagTop, bag->position().y);
    }
    // The lowest point is at y = 3, the pivot at 6 less the rod of 3, so what remains is the
    // height of the rise.
    EXPECT_NEAR(bobTop - 3.0f, 1.0f, 0.15f);
    EXPECT_NEAR(bagTop - 3.0f, 1.0f, 0.15f);

    // Stopped dead (by the ball, say) at the bottom: kicked off again at once.
    bag->transform()->SetPosition({10, 3, 0});
    // At rest at the lowest point gravity alone would never start the bag again, so any speed seen
    // three frames later has come from the mechanism.
    bag->SetVelocity(glm::vec3(0.0f));
    RunFrames(3);
    EXPECT_GT(glm::length(bag->velocity()), 3.0f);
}

TEST_F(RotorsTest, ARotatingFlapTipsTheBallOffAndTurnsBack) {
    engine::GameObject* holder = Node("Flap", nullptr, {0, 2, 0});
    engine::GameObject* instance = Node("FlapInstance", holder->transform());
    engine::GameObject* boardGo = Node("Board", instance->transform());
    auto* plate = boardGo->AddComponent<engine::BoxCollider>();
    plate->size = {3, 0.2f, 3};
    // The shift of 1.5 puts one edge of the plate on the turning axis and lets the rest reach out
    // to z = 3. Turned by 70 degrees about x, the free edge drops by about 2.8.
    plate->center = {0, 0, 1.5f};
    boardGo->AddComponent<engine::Rigidbody>()->isKinematic = true;
    auto* flap = holder->AddComponent<game::RotatingBoardMachinery>();
    flap->machineryInstance = instance;
    flap->targetRotation = glm::angleAxis(glm::radians(70.0f), glm::vec3(1, 0, 0));
    engine::Rigidbody* ball = MakeBall(Paper, {0, 2.7f, 1.5f});
    RunFrames(1);
    InitAndActivate(flap);
    RunSeconds(1.0f);
    // The plate is centred at y = 2 and 0.2 thick, so its top is at 2.1 and the resting ball's
    // centre is 0.5 above that.
    EXPECT_NEAR(ball->position().y, 2.6f, 0.05f);  // resting on the flat flap
    engine::SendMessage(holder, msg::ButtonMachineryOpen);
    RunSeconds(1.5f);
    // The flap turns the board below the instance, so the board's local rotation is the one to
    // compare with the target.
    EXPECT_NEAR(game::QuaternionAngle(boardGo->transform()->localRotation(), flap->targetRotation), 0.0f,
                0.1f);
    EXPECT_LT(ball->position().y, 1.0f);  // tipped off
    engine::SendMessage(holder, msg::ButtonMachineryClose);
    RunSeconds(1.0f);
    EXPECT_NEAR(game::QuaternionAngle(boardGo->transform()->localRotation(), glm::quat(1, 0, 0, 0)), 0.0f,
                0.1f);
}

// Follows the board through closed, open and reset. It is kinematic while closed, is released with
// a single shove, ignores further pushes while open, and can be opened again after a reset and a
// new activation.
TEST_F(RotorsTest, APhysicsBoardOpensOnlyOncePerReset) {
    engine::GameObject* holder = Node("Trapdoor", nullptr, {0, 3, 0});
    engine::GameObject* instance = Node("TrapdoorInstance", holder->transform());
    engine::GameObject* boardGo = Node("Board", instance->transform());
    boardGo->AddComponent<engine::BoxCollider>()->size = {2, 0.2f, 2};
    auto* body = boardGo->AddComponent<engine::Rigidbody>();
    // Without gravity the released board keeps the velocity of the shove, so a reading taken later
    // can be compared with the first.
    body->useGravity = false;
    auto* trapdoor = holder->AddComponent<game::RotatingBoardPhysicsMachinery>();
    trapdoor->machineryInstance = instance;
    RunFrames(1);
    InitAndActivate(trapdoor);
    EXPECT_TRUE(body->isKinematic);
    engine::SendMessage(holder, msg::ButtonMachineryPush);
    RunSeconds(0.1f);
    EXPECT_TRUE(trapdoor->open());
    EXPECT_FALSE(body->isKinematic);
    float speed = body->velocity().z;
    EXPECT_GT(speed, 1.0f);                                 // shoved along the mechanism's forward axis
    engine::SendMessage(holder, msg::ButtonMachineryPush);  // no second shove
    RunSeconds(0.1f);
    // A second shove would add to the velocity, so an unchanged speed shows that the repeated
    // message did nothing.
    EXPECT_NEAR(body->velocity().z, speed, 1e-3f);
    trapdoor->ResetAsync();
    EXPECT_FALSE(trapdoor->open());
    EXPECT_TRUE(body->isKinematic);
    // The reset has closed the board and made it kinematic again. Activating it once more puts it
    // back in play, and the next push opens it as the first one did.
    trapdoor->Activate();
    engine::SendMessage(holder, msg::ButtonMachineryPush);
    RunSeconds(0.1f);
    EXPECT_TRUE(trapdoor->open());
}

}  // namespace
