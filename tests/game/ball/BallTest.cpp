// Balls, the barrel of spare balls, the player's push and the keyboard alternative.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/TypeBuilder.h"
#include "game/ball/BallAttribute.h"
#include "game/ball/BallController.h"
#include "game/ball/BallEntity.h"
#include "game/ball/BallManager.h"
#include "game/ball/EditorJoyStick.h"
#include "game/ball/JoyStickMath.h"
#include "game/camera/CameraController.h"
#include "game/camera/CameraManager.h"
#include "tests/game/stage/StageTestSupport.h"

using namespace stagetest;
using game::BallManager;
using game::EBallType;

namespace {

// Counts the ball signals that reach it.
class BallSignalCounter : public engine::Behaviour {
    ENGINE_COMPONENT(BallSignalCounter)
public:
    int destroys = 0, activates = 0, deactivates = 0;
    void OnDestroySignal() { ++destroys; }
    void OnActivateSignal() { ++activates; }
    void OnDeactivateSignal() { ++deactivates; }
};
// Ties the signal names to the methods; a ball's signal reaches the counter by these strings, so
// they must match the names sent exactly.
ENGINE_REGISTER(BallSignalCounter, engine::Behaviour) {
    type.Handler("OnBallDestroy", &BallSignalCounter::OnDestroySignal);
    type.Handler("OnBallActivate", &BallSignalCounter::OnActivateSignal);
    type.Handler("OnBallDeactivate", &BallSignalCounter::OnDeactivateSignal);
}

class BallTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        // A fresh manager for each test, with BallRoot as the parent under which switched balls
        // are placed.
        manager = std::make_unique<BallManager>(Node("BallRoot", nullptr)->transform());
    }
    FakeExchanger* Exchanger(const std::string& name, EBallType held) {
        auto* e = Node(name, nullptr)->AddComponent<FakeExchanger>();
        e->held = held;
        return e;
    }
    // The barrel's order as object names, which makes a failed comparison readable; an empty slot
    // shows as a question mark instead of being dereferenced.
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (auto& e : manager->ballBarrel()) out.push_back(e ? e->gameObject()->name() : "?");
        return out;
    }
    std::unique_ptr<BallManager> manager;
};

// None is treated differently by the two lookups: it has wood's attributes but no template name.
// TypeOfMass works by lower bounds that belong to the heavier kind, so 1.0 is already wood while
// 0.99 is still paper, and 7.5 counts as stone although the stone row says 10.
TEST(BallAttributes, KindsMapToTheirRowsAndTemplates) {
    EXPECT_FLOAT_EQ(game::BallTypeEx::GetAttr(EBallType::Stone).Mass, 10.0f);
    EXPECT_FLOAT_EQ(game::BallTypeEx::GetAttr(EBallType::Paper).Force, 3.5f);
    EXPECT_FLOAT_EQ(game::BallTypeEx::GetAttr(EBallType::None).Mass, 1.9f);  // None counts as wood
    EXPECT_STREQ(game::BallTypeEx::GetModuleName(EBallType::Wood), "ball_kinematic_wood_03");
    EXPECT_EQ(game::BallTypeEx::GetModuleName(EBallType::None), nullptr);
    EXPECT_EQ(game::BallTypeEx::TypeOfMass(7.5f), EBallType::Stone);
    EXPECT_EQ(game::BallTypeEx::TypeOfMass(1.0f), EBallType::Wood);
    EXPECT_EQ(game::BallTypeEx::TypeOfMass(0.99f), EBallType::Paper);
}

// The barrel holds an exchanger once. Adding it again takes it out and appends it, so A, B and
// then A again leaves B, A.
TEST_F(BallTest, AddingAnExchangerAlreadyInTheBarrelMovesItToTheEnd) {
    FakeExchanger* a = Exchanger("A", EBallType::Wood);
    FakeExchanger* b = Exchanger("B", EBallType::Stone);
    std::vector<std::pair<game::BallExchangerBase*, game::BallExchangerBase*>> events;
    manager->BarrelChanged.AddListener([&](game::BallExchangerBase* add, game::BallExchangerBase* remove) {
        events.emplace_back(add, remove);
    });
    manager->AddBarrel(a);
    manager->AddBarrel(b);
    manager->AddBarrel(a);
    EXPECT_EQ(Names(), (std::vector<std::string>{"B", "A"}));
    ASSERT_EQ(events.size(), 3u);
    using Pair = std::pair<game::BallExchangerBase*, game::BallExchangerBase*>;
    EXPECT_EQ(events[0], Pair(a, nullptr));
    // The move is reported as a single event with the same exchanger as both added and removed,
    // not as two events.
    EXPECT_EQ(events[2], Pair(a, a));
    manager->RemoveBarrel(b);
    manager->RemoveBarrel(b);  // not there: nothing
    EXPECT_EQ(Names(), (std::vector<std::string>{"A"}));
    // Three additions and one real removal; the second removal of B raised nothing.
    EXPECT_EQ(events.size(), 4u);
}

// The wanted ball trades places with the one in front instead of pushing the rest back. In the
// second case wood at index 2 swaps with index 0, giving 2, 1, 0; shifting would give 2, 0, 1. The
// None in the wanted list moves nothing, even though that barrel has an exchanger holding None.
TEST_F(BallTest, OrderBallPutsTheWantedKindsFirst) {
    struct Case {
        std::vector<EBallType> barrel;
        std::vector<EBallType> wanted;
        std::vector<std::string> expected;
    } cases[] = {
        {{EBallType::Wood, EBallType::Stone, EBallType::Paper},
         {EBallType::Stone, EBallType::None},
         {"0", "1", "2"}},
        {{EBallType::None, EBallType::Paper, EBallType::Wood},
         {EBallType::Wood, EBallType::None},
         {"2", "1", "0"}},
        {{EBallType::Wood, EBallType::Wood}, {EBallType::Stone}, {"0", "1"}},
    };
    // Names are the positions in the starting barrel; the first case expects stone, wood, paper.
    cases[0].expected = {"1", "0", "2"};
    for (const Case& c : cases) {
        // Each case needs an empty barrel, so the fixture's manager is replaced; no balls are
        // spawned here, so it gets no parent.
        manager = std::make_unique<BallManager>(nullptr);
        for (std::size_t i = 0; i < c.barrel.size(); ++i)
            manager->AddBarrel(Exchanger(std::to_string(i), c.barrel[i]));
        // Listening starts after the barrel is filled, so that only OrderBall's own event is
        // counted.
        int events = 0;
        manager->BarrelChanged.AddListener(
            [&](game::BallExchangerBase*, game::BallExchangerBase*) { ++events; });
        manager->OrderBall(c.wanted);
        EXPECT_EQ(Names(), c.expected);
        // One event per call, whatever the number of swaps: the last case finds no stone and moves
        // nothing, yet still reports once.
        EXPECT_EQ(events, 1);
    }
}

// InitializeBarrel only records exchangers in the full list; the live barrel is filled by
// LoadSnapshot. Before any save, that load yields just the exchangers marked startOwn, so Later is
// left out.
TEST_F(BallTest, SnapshotsRestoreTheBarrelAndClearingEmptiesBoth) {
    FakeExchanger* own = Exchanger("Own", EBallType::Paper);
    own->startOwn = true;
    FakeExchanger* later = Exchanger("Later", EBallType::Wood);
    manager->InitializeBarrel(own);
    manager->InitializeBarrel(later);
    EXPECT_EQ(manager->allBallBarrel().size(), 2u);
    EXPECT_TRUE(manager->ballBarrel().empty());  // the starting barrel comes at the first load
    manager->LoadSnapshot();
    EXPECT_EQ(Names(), (std::vector<std::string>{"Own"}));
    manager->AddBarrel(later);
    // The snapshot now holds Own and Later, so the load below brings Own back after its removal.
    manager->SaveSnapshot();
    manager->RemoveBarrel(own);
    manager->LoadSnapshot();
    EXPECT_EQ(Names(), (std::vector<std::string>{"Own", "Later"}));
    // Clears the saved barrel along with the live one; otherwise the load that follows would bring
    // Own and Later back.
    manager->ClearBarrel();
    manager->LoadSnapshot();
    EXPECT_TRUE(manager->ballBarrel().empty());
    // Consuming from an empty barrel gives null, which callers have to expect.
    EXPECT_EQ(manager->ConsumeCurrentBall(0.0f), nullptr);
}

TEST_F(BallTest, SwitchingKeepsThePlaceAndDestroyingWithoutSignalsIsSilent) {
    game::BallEntity* wood = manager->SwitchBall(EBallType::Wood);
    ASSERT_NE(wood, nullptr);
    auto* counter = wood->gameObject()->AddComponent<BallSignalCounter>();
    // An arbitrary place away from the origin, so a new ball left at its default position would
    // fail the distance check.
    wood->transform()->SetPosition({1, 2, 3});
    game::BallEntity* stone = manager->SwitchBall(EBallType::Stone);
    ASSERT_NE(stone, nullptr);
    EXPECT_EQ(counter->destroys, 1);  // the old ball said goodbye
    EXPECT_EQ(manager->currentBall(), stone);
    EXPECT_NEAR(glm::distance(stone->transform()->position(), glm::vec3(1, 2, 3)), 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(stone->rigidBody()->mass, 10.0f);
    EXPECT_FLOAT_EQ(stone->force(), 45.0f);
    EXPECT_EQ(stone->transform()->parent(), manager->ballParent());

    // The first counter sat on the wooden ball, so the new ball needs its own.
    auto* quiet = stone->gameObject()->AddComponent<BallSignalCounter>();
    stone->SetStatic(true);
    EXPECT_EQ(quiet->deactivates, 1);
    EXPECT_TRUE(stone->rigidBody()->isKinematic);
    // False suppresses the destroy signal, but the object is still inactive at once, with no frame
    // run in between.
    stone->Destroy(false);
    EXPECT_EQ(quiet->destroys, 0);
    EXPECT_FALSE(stone->gameObject()->activeSelf());
}

// Pauses are counted, and ControlPaused fires only when the count leaves zero or returns to it.
// Two pauses and two resumes therefore give 1, 0 and not 1, 2, 1, 0.
TEST_F(BallTest, PausesNestAndStartFreesThem) {
    game::BallController& control = *game::StageManager::inst().ballController;
    std::vector<int> events;
    control.ControlPaused.AddListener([&](int counter) { events.push_back(counter); });
    control.pauseControl();
    control.pauseControl();
    control.resumeControl();
    EXPECT_TRUE(control.isPaused());
    control.resumeControl();
    EXPECT_FALSE(control.isPaused());
    control.resumeControl();  // unmatched: refused, the count stays at zero
    EXPECT_EQ(control.pauseCount(), 0);
    control.pauseControl();
    control.pauseControl();
    // Start drops both open pauses together and reports a single 0, the last entry in the list
    // below.
    control.Start();
    EXPECT_EQ(control.pauseCount(), 0);
    EXPECT_EQ(events, (std::vector<int>{1, 0, 1, 0}));
    control.Stop();
    EXPECT_FALSE(control.isRunning());
}

TEST_F(BallTest, ThePushFollowsTheCameraYaw) {
    // The camera controller's offset 90 and a camera yaw of 90: "up" (sector 4) pushes along +Z.
    game::CameraManager::inst().Init();
    game::CameraController* cam = game::CameraManager::inst().CameraController();
    cam->offsetAngle = 90.0f;
    // Switched off so that the controller's own updates do not overwrite the rotation set by hand
    // on the next line.
    cam->SetEnabled(false);
    game::CameraManager::inst().currentCamera()->transform()->SetRotation(engine::QuatFromEuler({0, 90, 0}));
    game::StageManager& stage = game::StageManager::inst();
    // The stage takes over the manager, so the fixture's pointer is null from here on and the test
    // must go through stage.ballManager.
    stage.ballManager = std::move(manager);
    game::BallEntity* ball = stage.ballManager->SwitchBall(EBallType::Wood);
    // There is no floor in this test; without gravity the measured velocity comes from the push
    // alone.
    ball->rigidBody()->useGravity = false;
    // Up is sector 4, or 90 degrees; the offset adds 90 more, so alpha is pi and the direction
    // below about (-1, 0). The camera's yaw then turns that to +Z.
    float alpha = game::JoyStickMath::PushAngle(game::JoyStickMath::Sector({0, 1}), cam->offsetAngle);
    stage.forceAngle = alpha;
    stage.forceDirection = glm::vec2(std::cos(alpha), std::sin(alpha));
    stage.ballController->Start();
    RunSeconds(0.5f);
    glm::vec3 v = ball->GetVelocity();
    EXPECT_GT(v.z, 1.0f);
    // The sideways drift may be at most a twentieth of the forward speed, so the tolerance grows
    // with the push.
    EXPECT_NEAR(v.x, 0.0f, 0.05f * v.z);
    // Paused: no push.
    stage.ballController->pauseControl();
    // An unpushed ball loses speed, so being slower half a second later shows that the push has
    // stopped.
    float before = glm::length(ball->GetVelocity());
    RunSeconds(0.5f);
    EXPECT_LT(glm::length(ball->GetVelocity()), before);
}

// Sectors are centred on multiples of 22.5 degrees, so sector 0 runs from -11.25 up to, but not
// including, 11.25. It wraps round: 349 is within 11.25 of a full turn and gives 0, while 348 is
// just outside and gives 15.
TEST(JoyStickSectors, SixteenSectorsOf22AndAHalfDegrees) {
    auto dir = [](float deg) { return glm::vec2(std::cos(deg * M_PI / 180), std::sin(deg * M_PI / 180)); };
    struct Case {
        float degrees;
        int sector;
    } cases[] = {{0, 0},  {11, 0},  {11.25f, 1}, {-11, 0}, {-12, 15},
                 {90, 4}, {180, 8}, {270, 12},   {349, 0}, {348, 15}};
    for (const Case& c : cases) EXPECT_EQ(game::JoyStickMath::Sector(dir(c.degrees)), c.sector) << c.degrees;
}

TEST(KeyboardPush, SetsTheAngleFromTheAxesAndTheCameraOffset) {
    glm::vec2 direction;
    // Starts at a value no sector yields, so the first check proves that the call wrote the angle.
    float angle = -1.0f;
    // Right and up together: sector 2 (45 degrees); the push is never stronger than a full drag.
    game::EditorJoyStick::AxesToPush({1, 1}, 0.0f, direction, angle);
    EXPECT_NEAR(angle, M_PI / 4, 1e-5);
    EXPECT_NEAR(glm::length(direction), 1.0f, 1e-5);
    // Up is 90 degrees and the camera offset adds another 90, so the push points at pi, along (-1,
    // 0).
    game::EditorJoyStick::AxesToPush({0, 1}, 90.0f, direction, angle);
    EXPECT_NEAR(angle, M_PI, 1e-5);
    EXPECT_NEAR(direction.x, -1.0f, 1e-5);
    // Relies on the call before it: the angle still holds pi from there, while the direction is
    // cleared to zero.
    game::EditorJoyStick::AxesToPush({0, 0}, 0.0f, direction, angle);
    EXPECT_EQ(direction, glm::vec2(0.0f));
    EXPECT_NEAR(angle, M_PI, 1e-5);  // no keys: the angle is left as it was
}

TEST_F(BallTest, HeldKeysSteerWhileThePlayerHasControl) {
    auto script = std::make_unique<engine::ScriptedInput>();
    // Pressed at time 0 and never released, so the key stays held for the whole test.
    script->Add(engine::InputEvent::MakeKey(0.0, engine::KeyCode::LeftArrow, true));
    engine::Input::SetBackend(std::move(script));
    game::StageManager& stage = game::StageManager::inst();
    // Not a multiple of a sector's pi/8, so the angle checked below can only come from the keys.
    stage.forceAngle = 0.3f;
    game::EditorJoyStick::inst().Start();
    RunSeconds(0.5f);
    EXPECT_NEAR(stage.forceAngle, static_cast<float>(M_PI), 1e-4f);  // left: sector 8
    EXPECT_LT(stage.forceDirection.x, -0.5f);
    // Stop also clears the push. The key is still down in the script, so a joystick that kept
    // running would write the direction again within the next 0.1 s.
    game::EditorJoyStick::inst().Stop();
    EXPECT_FALSE(game::EditorJoyStick::inst().isRunning());
    EXPECT_EQ(stage.forceDirection, glm::vec2(0.0f));
    RunSeconds(0.1f);
    EXPECT_EQ(stage.forceDirection, glm::vec2(0.0f));  // stopped means stopped
    // Drops the scripted backend so that its held key does not reach later tests.
    engine::Input::Reset();
}

// AxesToPush turns idle axes into a zero direction, so the running joystick must not write that
// result while no key is held; doing so would wipe out the drag on every frame.
TEST_F(BallTest, IdleKeysLeaveTheOnScreenJoysticksPushAlone) {
    game::StageManager& stage = game::StageManager::inst();
    game::EditorJoyStick::inst().Start();
    // Written after Start, so these values stand for a drag made while the keyboard joystick is
    // already running.
    stage.forceAngle = 1.0f;
    stage.forceDirection = glm::vec2(0.3f, 0.4f);  // what a drag wrote
    RunSeconds(0.2f);
    EXPECT_EQ(stage.forceDirection, glm::vec2(0.3f, 0.4f));
    EXPECT_FLOAT_EQ(stage.forceAngle, 1.0f);
    game::EditorJoyStick::inst().Start();  // once: a second start changes nothing
    EXPECT_TRUE(game::EditorJoyStick::inst().isRunning());
}

}  // namespace
