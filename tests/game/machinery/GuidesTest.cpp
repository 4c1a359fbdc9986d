// Guides, guide walls and the light counter. The joystick hint freezes an entered stage until the
// player pushes the shown way, and a restart during it gives the game its time back; a guide ball
// without legs is refused; contacts that cancel out bounce nothing; the light counter counts up and
// down with either sign of counts per light.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "game/ball/BallEntity.h"
#include "game/camera/CameraManager.h"
#include "game/machinery/guides/AnimationGuideMachinery.h"
#include "game/machinery/guides/CommonGuideMachinery.h"
#include "game/machinery/guides/GuideWallMachinery.h"
#include "game/machinery/guides/LightingsControlMachinery.h"
#include "game/stage/StageManager.h"
#include "tests/game/machinery/MechanismTestSupport.h"

using namespace stagetest;
using game::StageManager;
using game::StageState;

namespace {

// Puts guides, a guide wall and light counters into small scenes and checks how they act on the
// ball, the clock and their targets. The guide tests attach a mechanism under Component, call
// Enter to bring the stage to Playing, then teleport the ball into the trigger volume. The wall
// test skips the stage and hands over a collision made by hand, while the counter tests use a
// separate fixture whose recorder notes the messages sent. Pushes and time scale live in shared
// engine and stage state, so tests that set a push also clear it.
class GuidesTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        game::CameraManager::inst().Init();
        map = Node("MapRoot", nullptr);
        engine::GameObject* p1 = Part("Part_1", map->transform(), {0, 0, 0});
        component = Node("Component", p1->transform());
        Floor(map->transform(), {0, 0, 10}, {12, 1, 40});
    }
    // Mechanisms have to be attached before this call, as the tests do. It must keep returning
    // void, since ASSERT_TRUE can only be used in functions that return nothing.
    void Enter() {
        DriveLikeStageState();
        Start(StageManager::inst().Enter(nullptr, false, true));
        ASSERT_TRUE(RunUntil([] { return StageManager::inst().state() == StageState::Playing; }, 5.0f));
        RunSeconds(0.2f);
    }
    game::BallEntity* Ball() { return StageManager::inst().currentBall(); }
    // Valid only after Enter, when there is a current ball. Zeroing the velocity keeps earlier
    // motion from carrying the ball out of the place it was just put in.
    void Teleport(const glm::vec3& p) {
        Ball()->transform()->SetPosition(p);
        Ball()->SetVelocity(glm::vec3(0.0f));
    }
    engine::GameObject *map = nullptr, *component = nullptr;
};

// The hint is answered once and interrupted once. Both ways out must undo the same two things, the
// time scale of 0 and the ball's kinematic flag, or the stage would stay frozen.
TEST_F(GuidesTest, AJoystickHintFreezesTheGameUntilThePushAndARestartEndsIt) {
    auto* guide = TriggerBox("Hint", component->transform(), {0, 1, 10}, {4, 2, 2})
                      ->AddComponent<game::CommonGuideMachinery>();
    guide->Direction = {0, 1};
    Enter();
    Teleport({0, 0.5f, 10});
    ASSERT_TRUE(RunUntil([&] { return guide->started(); }, 0.2f));
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    EXPECT_TRUE(Ball()->rigidBody()->isKinematic);
    // Frames go on while the time scale is 0, so the guide can still look for a push although game
    // time stands still.
    RunFrames(30);
    EXPECT_TRUE(guide->started());                 // no push yet: it waits
    // This push is 90 degrees away from the guide's direction (0, 1).
    StageManager::inst().forceDirection = {1, 0};  // the wrong way
    RunFrames(5);
    EXPECT_TRUE(guide->started());
    // The sideways part of 0.05 against 1 turns the push by about 3 degrees, well inside the
    // tolerance.
    StageManager::inst().forceDirection = {0.05f, 1};  // within 15 degrees
    RunFrames(2);
    EXPECT_FALSE(guide->started());
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_FALSE(Ball()->rigidBody()->isKinematic);
    // A push left standing here would answer the second hint at once, before the restart could
    // interrupt it.
    StageManager::inst().forceDirection = {0, 0};

    // Again, cut short by a restart this time.
    Teleport({0, 0.5f, 20});
    // At z 20 the ball is clear of the volume around z 10, so the next teleport counts as a new
    // entry.
    RunSeconds(0.2f);
    Teleport({0, 0.5f, 10});
    ASSERT_TRUE(RunUntil([&] { return guide->started(); }, 0.2f));
    StageManager::inst().Restart();
    ASSERT_TRUE(RunUntil([] { return StageManager::inst().state() == StageState::Playing; }, 3.0f));
    EXPECT_FALSE(guide->started());
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_FALSE(Ball()->rigidBody()->isKinematic);
}

// The keys' push is written on the fixed step, which stands still with the game: the guide passes
// it on itself, or a player with the keys could never answer the hint.
TEST_F(GuidesTest, AJoystickHintAnswersThePlayersKeysWhileTheGameStandsStill) {
    auto* guide = TriggerBox("Hint", component->transform(), {0, 1, 10}, {4, 2, 2})
                      ->AddComponent<game::CommonGuideMachinery>();
    guide->Direction = {0, 1};
    Enter();
    Teleport({0, 0.5f, 10});
    ASSERT_TRUE(RunUntil([&] { return guide->started(); }, 0.2f));
    // Horizontal alone makes a push along x, at a right angle to the shown direction, so the hint
    // has to stay. The axis holds its value until another event changes it, which is why each one
    // is released explicitly.
    engine::Input::Inject(engine::InputEvent::MakeAxis(0.0, engine::InputAxis::Horizontal, 1.0f));
    RunFrames(10);
    EXPECT_TRUE(guide->started());  // the wrong way
    engine::Input::Inject(engine::InputEvent::MakeAxis(0.0, engine::InputAxis::Horizontal, 0.0f));
    RunFrames(2);
    EXPECT_EQ(StageManager::inst().forceDirection, glm::vec2(0.0f));  // let go: no push is left
    EXPECT_TRUE(guide->started());
    // With the horizontal axis back at 0, this makes the push (0, 1), exactly the direction shown.
    engine::Input::Inject(engine::InputEvent::MakeAxis(0.0, engine::InputAxis::Vertical, 1.0f));
    RunFrames(2);
    EXPECT_FALSE(guide->started());
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    // Lets go of the axis so that no held key reaches a later test.
    engine::Input::Inject(engine::InputEvent::MakeAxis(0.0, engine::InputAxis::Vertical, 0.0f));
}

TEST_F(GuidesTest, AGuideBallWithoutLegsIsRefusedInsteadOfFreezingTheGame) {
    // The capture has to exist before Enter, because the error counted below is logged while the
    // stage is being set up.
    engine::LogCapture log;
    auto* guide = TriggerBox("GuideBall", component->transform(), {0, 1, 10}, {4, 2, 2})
                      ->AddComponent<game::AnimationGuideMachinery>();
    // One point is given and directions stays empty, so the first finding must name directions.
    guide->points = {{0, 0.5f, 12}};
    game::MachineryReport report;
    guide->CheckMachineryValid(report);
    ASSERT_FALSE(report.findings.empty());
    EXPECT_EQ(report.findings[0].field, "directions");
    Enter();
    EXPECT_FALSE(guide->usable());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "'GuideBall'"), 1u);
    Teleport({0, 0.5f, 10});
    RunSeconds(0.3f);
    EXPECT_FALSE(guide->started());
    EXPECT_EQ(engine::Time::timeScale, 1.0f);

    // A fresh report keeps the earlier finding out of index 0. Two directions now stand against a
    // single point, so the complaint moves to points.
    game::MachineryReport shortPoints;
    guide->directions = {{0, 1}, {1, 0}};
    guide->CheckMachineryValid(shortPoints);
    ASSERT_FALSE(shortPoints.findings.empty());
    EXPECT_EQ(shortPoints.findings[0].field, "points");
}

// The normals (1, 0, 0) and (-1, 0, 0) add up to zero, and normalising a zero vector would give
// NaN. The wall has to notice this, leave the velocity at 1 along x and warn once under its own
// name.
TEST_F(GuidesTest, AGuideWallWhoseContactsCancelOutBouncesNothing) {
    engine::GameObject* wall = Node("Wall", component->transform(), {0, 1, 10});
    auto* guideWall = wall->AddComponent<game::GuideWallMachinery>();
    engine::GameObject* ball = Node("Probe", nullptr, {0, 1, 10});
    ball->SetTag("Ball");
    auto* rb = ball->AddComponent<engine::Rigidbody>();
    // Without gravity the velocity set below changes only if the wall changes it.
    rb->useGravity = false;
    RunFrames(1);
    rb->SetVelocity({1, 0, 0});
    RunFrames(1);
    engine::LogCapture log;
    engine::Collision hit;
    hit.gameObject = ball;
    hit.rigidbody = rb;
    hit.contacts.resize(2);
    hit.contacts[0].normal = {1, 0, 0};
    hit.contacts[1].normal = {-1, 0, 0};
    guideWall->OnCollisionEnter(hit);
    RunFrames(1);
    const glm::vec3 v = rb->velocity();
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
    EXPECT_NEAR(v.x, 1.0f, 1e-3f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "refused a non-finite"), 0u);  // no NaN reached physics
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "'Wall'"), 1u);
}

class LightCounterTest : public mechtest::MechanismFixture {
protected:
    // Builds one slot per light, each with a Glow child, and keeps the glows so that Lit can count
    // them. Call it before Build. The sign of perLight sets the counting direction, and lights
    // times perLight gives the full count: 3 and 2 make 6, 3 and -1 make -3.
    game::LightingsControlMachinery* Counter(int lights, int perLight, mechtest::SignalRecorder* target) {
        engine::GameObject* root = stagetest::Node("Lights", component->transform());
        engine::GameObject* parent = stagetest::Node("Row", root->transform());
        for (int i = 0; i < lights; ++i) {
            engine::GameObject* slot = stagetest::Node("Light" + std::to_string(i), parent->transform());
            glows.push_back(stagetest::Node("Glow", slot->transform()));
        }
        auto* counter = root->AddComponent<game::LightingsControlMachinery>();
        counter->lightParent = parent->transform();
        counter->perLightNeedCount = perLight;
        counter->messageType = game::ButtonMachineryMessage::Open;
        counter->targetMachinery = target;
        return counter;
    }
    int Lit() const {
        int n = 0;
        for (auto* g : glows) n += g->activeSelf() ? 1 : 0;
        return n;
    }
    std::vector<engine::GameObject*> glows;
};

TEST_F(LightCounterTest, ThreeLightsOfTwoCountsOpenOnceWhenFullAndCloseOnTheWayDown) {
    mechtest::SignalRecorder* door = Recorder("Door");
    game::LightingsControlMachinery* counter = Counter(3, 2, door);
    Build();
    EXPECT_EQ(Lit(), 0);
    for (int i = 0; i < 3; ++i) counter->ButtonMachineryIncrement();
    // Three counts at two per light fill one light; the half-filled second one stays dark.
    EXPECT_EQ(Lit(), 1);
    for (int i = 0; i < 3; ++i) counter->ButtonMachineryIncrement();
    EXPECT_EQ(Lit(), 3);
    counter->ButtonMachineryIncrement();  // already full
    EXPECT_EQ(door->names(), std::vector<std::string>{"ButtonMachineryOpen"});
    // The count falls from 6 to 5, which leaves two full lights. Had the extra increment been
    // stored as 7, this step would end at 6 with all three still lit.
    counter->ButtonMachineryDecrement();
    EXPECT_EQ(door->names(), (std::vector<std::string>{"ButtonMachineryOpen", "ButtonMachineryClose"}));
    EXPECT_EQ(Lit(), 2);
}

TEST_F(LightCounterTest, MinusOneCountPerLightCountsDownwardWithinItsBounds) {
    mechtest::SignalRecorder* door = Recorder("Door");
    game::LightingsControlMachinery* counter = Counter(3, -1, door);
    Build();
    EXPECT_EQ(counter->maxCount(), -3);
    // The range runs from -3 to 0 here, so an increment at 0 has nowhere to go.
    counter->ButtonMachineryIncrement();  // above the bounds: nothing
    EXPECT_EQ(counter->count(), 0);
    counter->ButtonMachineryDecrement();
    EXPECT_EQ(counter->count(), -1);
    EXPECT_EQ(Lit(), 1);
    // Taking 10 from -1 would give -11; the count stops at -3, which fills all the lights and
    // sends the one Open message.
    counter->ButtonMachinerySubtracter(engine::Value(10));
    EXPECT_EQ(counter->count(), -3);
    EXPECT_EQ(Lit(), 3);
    EXPECT_EQ(door->names(), std::vector<std::string>{"ButtonMachineryOpen"});
}

}  // namespace
