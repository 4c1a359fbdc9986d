// Ball exchangers, traps and kind changers in an entered stage with real physics: swaps that change
// the ball's kind, the animated changer with its events and without an animator, a trap restarted
// during its observation delay and a changer reset during its move.
#include <gtest/gtest.h>

#include "engine/anim/AnimationAssets.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "game/ball/BallController.h"
#include "game/ball/BallEntity.h"
#include "game/ball/BallManager.h"
#include "game/camera/CameraManager.h"
#include "game/data/StageAssets.h"
#include "game/machinery/exchangers/BallAnimatorSwitchMachinery.h"
#include "game/machinery/exchangers/BallExchangeMachinery.h"
#include "game/machinery/exchangers/BallSwitchEmitMachinery.h"
#include "game/machinery/exchangers/BallSwitchMachinery.h"
#include "game/machinery/framework/TriggerProxy.h"
#include "game/stage/StageManager.h"
#include "tests/game/stage/StageTestSupport.h"

using namespace stagetest;
using game::EBallExchangerState;
using game::EBallType;
using game::StageManager;
using game::StageState;

namespace {

// Puts exchangers into a stage that is really entered. SetUp makes the map, one part, a floor and
// an inactive home for ball templates; a test then adds its machinery and calls Enter, after which
// the stage runs by itself. Machinery has to be in place before Enter so that it takes part in the
// stage's start.
class ExchangersTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        game::CameraManager::inst().Init();
        map = Node("MapRoot", nullptr);
        engine::GameObject* p1 = Part("Part_1", map->transform(), {0, 0, 0});
        component = Node("Component", p1->transform());
        Floor(map->transform(), {0, 0, 10}, {12, 1, 40});
        templates = Node("Templates", map->transform());
        // Balls created under an inactive node stay inactive in the hierarchy, so templates do not
        // act in the stage as balls of their own.
        templates->SetActive(false);
    }
    void Enter() {
        DriveLikeStageState();
        Start(StageManager::inst().Enter(nullptr, false, true));
        ASSERT_TRUE(RunUntil([] { return StageManager::inst().state() == StageState::Playing; }, 5.0f));
        // Gives the ball and the machinery a moment to settle before a test starts moving things.
        RunSeconds(0.2f);
    }
    // Returns null if the kind cannot be instantiated or the object has no BallEntity.
    game::BallEntity* Template(const std::string& kind) {
        engine::GameObject* go = game::StageAssets::InstantiateMachineryBase(kind, templates->transform());
        return go ? go->GetComponent<game::BallEntity>() : nullptr;
    }
    // An exchanger with its cradle nodes and proxies at `at`.
    game::BallExchangeMachinery* Exchanger(const std::string& name, glm::vec3 at, bool trap) {
        engine::GameObject* root = Node(name, component->transform(), at);
        // The exchanger is given no reference to the nodes below, so it has to find them under its
        // root. Their names and nesting therefore count exactly as spelled here.
        engine::GameObject* base = Node("swap_ball_base", root->transform());
        TriggerBox("TiggerEnter", base->transform(), {0, 0.6f, 0}, {1.6f, 1.2f, 1.6f})
            ->AddComponent<game::TriggerProxy>();
        // Much wider than the enter box: a ball is out of that one 0.8 from the middle but has to
        // get 2.5 away to be out of this one.
        TriggerBox("TiggerLeave", base->transform(), {0, 1, 0}, {5, 2, 5})
            ->AddComponent<game::TriggerProxy>();
        engine::GameObject* center = Node("center", base->transform(), {0, 0.6f, 0});
        // The two slots lie on opposite sides of the centre, 1.6 apart, so an arriving ball and a
        // waiting one do not overlap.
        Node("enter", center->transform(), {0, 0, -0.8f});
        Node("keep", center->transform(), {0, 0, 0.8f});
        // A trap has a trigger on its root as well, with the same size and place as the enter box.
        if (trap) {
            auto* own = root->AddComponent<engine::BoxCollider>();
            own->size = {1.6f, 1.2f, 1.6f};
            own->center = {0, 0.6f, 0};
            own->isTrigger = true;
        }
        // Added last, so the child nodes and the trap's collider exist whenever the component
        // looks for them.
        auto* e = root->AddComponent<game::BallExchangeMachinery>();
        e->as_trap = trap;
        return e;
    }
    // Asked anew each time because a swap changes which ball is current. A test that needs the
    // earlier ball must keep its pointer before the swap.
    game::BallEntity* Ball() { return StageManager::inst().currentBall(); }
    void Teleport(const glm::vec3& p) {
        Ball()->transform()->SetPosition(p);
        // Without this the ball would carry its old speed along and could roll out of the trigger
        // it was put into.
        Ball()->SetVelocity(glm::vec3(0.0f));
    }
    engine::GameObject *map = nullptr, *component = nullptr, *templates = nullptr;
};

TEST_F(ExchangersTest, AnExchangerWithoutAnimatorSwapsKindsAndAlternatesItsSlots) {
    game::BallExchangeMachinery* e = Exchanger("Exchanger", {0, 0, 10}, false);
    e->ballEntity = Template("ball_kinematic_stone_02");
    Enter();
    ASSERT_NE(e->currentBall(), nullptr);
    EXPECT_EQ(e->ballType(), EBallType::Stone);
    EXPECT_EQ(e->state(), EBallExchangerState::Waited);
    EXPECT_EQ(Ball()->type, EBallType::Wood);
    // Kept now, since after the swap Ball() is the stone ball and this is the one lying in the
    // exchanger.
    game::BallEntity* wood = Ball();

    Teleport({0, 0.6f, 10});
    ASSERT_TRUE(RunUntil([&] { return e->state() == EBallExchangerState::Leaving; }, 1.0f));
    EXPECT_EQ(Ball()->type, EBallType::Stone);
    // The very ball the player arrived with is kept, not a copy of its kind. It is held kinematic
    // while the new ball is released to physics.
    EXPECT_EQ(e->currentBall(), wood);
    EXPECT_TRUE(wood->rigidBody()->isKinematic);
    EXPECT_FALSE(Ball()->rigidBody()->isKinematic);
    const auto& barrel = StageManager::inst().ballManager->ballBarrel();
    ASSERT_EQ(barrel.size(), 1u);
    // The barrel lists the exchanger that holds a spare ball, not the ball itself.
    EXPECT_EQ(barrel[0].Get(), e);
    EXPECT_TRUE(e->dualSwap());

    // Ten units off and so outside the leave box, which ends Leaving. The machine must be back in
    // Waited for the next arrival to start a swap.
    Teleport({0, 0.6f, 20});
    ASSERT_TRUE(RunUntil([&] { return e->state() == EBallExchangerState::Waited; }, 1.0f));
    // The second swap moves the arriving ball to the other slot.
    Teleport({0, 0.6f, 10});
    RunSeconds(0.1f);
    // Caught 0.1 s into the swap: a round goes through Changing, then Leaving, then Waited.
    ASSERT_EQ(e->state(), EBallExchangerState::Changing);
    ASSERT_TRUE(RunUntil([&] { return e->state() == EBallExchangerState::Leaving; }, 1.0f));
    // Two swaps bring the first wood ball back as the same object, and the slot flag is back to
    // false after having been true.
    EXPECT_EQ(Ball(), wood);
    EXPECT_EQ(e->ballType(), EBallType::Stone);
    EXPECT_FALSE(e->dualSwap());
}

// The parameter says whether the changer gets an animator; the body is shared so that both ways
// must end in the same result.
class AnimatedChangerTest : public ExchangersTest, public ::testing::WithParamInterface<bool> {};

// With the animator the ball is replaced at "OnSwitchBall" and set free at "OnComplete"; without one
// both happen as soon as the ball reaches the centre.
TEST_P(AnimatedChangerTest, TheChangerReplacesTheBallAtItsEvents) {
    const bool animated = GetParam();
    engine::GameObject* root = Node("Changer", component->transform(), {0, 0, 10});
    TriggerBox("TriggerProxy", root->transform(), {0, 0.6f, 0}, {2, 1.2f, 2});
    Node("Ring", root->transform());
    Node("Flash", root->transform());
    if (animated) {
        auto* animator = root->AddComponent<engine::Animator>();
        auto controller =
            engine::AnimationAssets::LoadController("Stage/MachineryBase/Anim/ball_animator_switch");
        // Stops the test if the controller cannot be loaded, as the animated case would otherwise
        // not exercise the events.
        ASSERT_NE(controller, nullptr);
        animator->SetController(controller);
    }
    auto* changer = root->AddComponent<game::BallAnimatorSwitchMachinery>();
    changer->ballEntity = Template("ball_kinematic_paper_02");
    changer->CenterPointTs = Node("Center", root->transform(), {0, 0.6f, 0})->transform();
    Enter();
    // Half a unit off centre and inside the box, which spans z 9 to 11, so there is a distance to
    // be drawn over.
    Teleport({0, 0.6f, 10.5f});
    RunSeconds(0.55f);  // drawn to the centre for 0.5 s
    if (animated) {
        // The ball has reached the centre but keeps its kind: with an animator the arrival only
        // starts the show.
        EXPECT_EQ(Ball()->type, EBallType::Wood);
        ASSERT_TRUE(RunUntil([&] { return Ball()->type == EBallType::Paper; }, 1.0f));
        EXPECT_TRUE(Ball()->rigidBody()->isKinematic);  // held until the show completes
        ASSERT_TRUE(RunUntil([&] { return !Ball()->rigidBody()->isKinematic; }, 1.0f));
    } else {
        EXPECT_EQ(Ball()->type, EBallType::Paper);
        EXPECT_FALSE(Ball()->rigidBody()->isKinematic);
    }
    // The trigger is on again after the change, so the changer can react to the next ball.
    EXPECT_TRUE(
        root->transform()->Find("TriggerProxy")->gameObject()->GetComponent<engine::Collider>()->enabled());
    // A ball of the changer's kind rolls through untouched.
    game::BallEntity* paper = Ball();
    Teleport({0, 0.6f, 20});
    RunSeconds(0.1f);
    Teleport({0, 0.6f, 10.5f});
    // Twice as long as the 0.5 s draw. Comparing the pointer also rules out a replacement by
    // another paper ball.
    RunSeconds(1.0f);
    EXPECT_EQ(Ball(), paper);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutAnimator, AnimatedChangerTest, ::testing::Bool());

TEST_F(ExchangersTest, AChangerResetDuringItsMoveListensAgain) {
    engine::GameObject* root = Node("Changer", component->transform(), {0, 0, 10});
    TriggerBox("TriggerProxy", root->transform(), {0, 0.6f, 0}, {2, 1.2f, 2});
    auto* changer = root->AddComponent<game::BallSwitchMachinery>();
    changer->ballEntity = Template("ball_kinematic_stone_02");
    Enter();
    Teleport({0, 0.6f, 10.5f});
    // Makes sure the restart falls in the middle of the move, when the changer has taken the ball
    // but not yet replaced it.
    ASSERT_TRUE(RunUntil([&] { return changer->switching(); }, 0.5f));
    StageManager::inst().Restart();
    ASSERT_TRUE(RunUntil([] { return StageManager::inst().state() == StageState::Playing; }, 1.0f));
    EXPECT_FALSE(changer->switching());
    // Still wood: the interrupted change must not be completed in the new attempt.
    EXPECT_EQ(Ball()->type, EBallType::Wood);
    Teleport({0, 0.6f, 10.5f});
    ASSERT_TRUE(RunUntil([&] { return Ball()->type == EBallType::Stone; }, 1.5f));
    // The new ball is the player's to push.
    const glm::vec3 from = Ball()->transform()->position();
    // A ball left kinematic, or one whose control was never given back, would not travel this far
    // under a push along z.
    for (int i = 0; i < 30; ++i) {
        Ball()->AddForce({0, 0, 1});
        RunFrames(1);
    }
    EXPECT_GT(Ball()->transform()->position().z - from.z, 0.3f);
}

// A restart while the trap's camera lingers on the trapped ball: the delay must not bring the spare
// ball into the new attempt, resume control or fail the stage afterwards.
TEST_F(ExchangersTest, ATrapRestartedDuringItsObservationDelayBringsNothingAfterwards) {
    game::BallExchangeMachinery* spare = Exchanger("Spare", {4, 0, 25}, false);
    spare->ballEntity = Template("ball_kinematic_stone_02");
    // The spare exchanger owns its ball from the start, so it is in the barrel as soon as the
    // stage is entered, before the player has given it anything.
    spare->startOwn = true;
    game::BallExchangeMachinery* trap = Exchanger("Trap", {0, 0, 10}, true);
    trap->observeTime = 2.0f;
    trap->delayTime = 1.0f;
    trap->trap_static = true;
    Enter();
    StageManager& stage = StageManager::inst();
    // The trap was given no ballEntity, so it begins without a ball and waits to catch one.
    EXPECT_EQ(trap->state(), EBallExchangerState::Empty);
    ASSERT_EQ(stage.ballManager->ballBarrel().size(), 1u);
    Teleport({0, 0.6f, 10});
    ASSERT_TRUE(RunUntil([&] { return trap->state() == EBallExchangerState::Waited; }, 1.0f));
    EXPECT_EQ(trap->ballType(), EBallType::Wood);
    EXPECT_EQ(stage.ballController->pauseCount(), 1);
    // The 2 s of observation are about half over here, so the restart comes before the 1 s delay
    // has even begun.
    RunSeconds(1.0f);
    stage.Restart();
    ASSERT_TRUE(RunUntil([&] { return stage.state() == StageState::Playing; }, 1.0f));
    // Longer than both delays together, 2.0 + 1.0 = 3.0 s, so whatever the restart failed to
    // cancel would have happened by now.
    RunSeconds(3.5f);
    EXPECT_EQ(stage.state(), StageState::Playing);
    EXPECT_EQ(stage.failureCount[static_cast<int>(game::FailureReason::Used)], 0);
    EXPECT_EQ(Ball()->type, EBallType::Wood);
    // The spare ball is still where it was, and the trap has let go of the wood ball it caught.
    // The pause taken at the catch is undone as well, or the player could not steer.
    EXPECT_EQ(spare->state(), EBallExchangerState::Waited);
    EXPECT_EQ(spare->ballType(), EBallType::Stone);
    EXPECT_EQ(trap->state(), EBallExchangerState::Empty);
    EXPECT_EQ(trap->currentBall(), nullptr);
    EXPECT_EQ(stage.ballController->pauseCount(), 0);
}

TEST_F(ExchangersTest, ATrapHandsOverTheNextBallAfterItsDelays) {
    game::BallExchangeMachinery* spare = Exchanger("Spare", {4, 0, 25}, false);
    spare->ballEntity = Template("ball_kinematic_stone_02");
    spare->startOwn = true;
    game::BallExchangeMachinery* trap = Exchanger("Trap", {0, 0, 10}, true);
    trap->observeTime = 0.5f;
    trap->delayTime = 0.5f;
    trap->trap_static = true;
    Enter();
    StageManager& stage = StageManager::inst();
    Teleport({0, 0.6f, 10});
    // The two delays add up to 1 s, which leaves the other second of the limit for the catch
    // itself.
    ASSERT_TRUE(RunUntil([&] { return spare->state() == EBallExchangerState::Takeing; }, 2.0f));
    EXPECT_GE(stage.ballController->pauseCount(), 1);  // the hand-over (and the camera glide) hold control
    ASSERT_TRUE(RunUntil([&] { return spare->state() == EBallExchangerState::Leaving; }, 2.0f));
    EXPECT_EQ(Ball()->type, EBallType::Stone);
    EXPECT_FALSE(Ball()->rigidBody()->isKinematic);
    // Pauses are counted, so each one taken for the trap, the hand-over or the camera must have
    // been released once.
    EXPECT_EQ(stage.ballController->pauseCount(), 0);
    const auto& barrel = stage.ballManager->ballBarrel();
    // Still one entry: the spare exchanger left the barrel when it gave its ball away, and the
    // trap took its place.
    ASSERT_EQ(barrel.size(), 1u);
    EXPECT_EQ(barrel[0].Get(), trap);  // the trap now holds the spare ball
}

// A launcher gate that changes the ball's kind: the new ball leaves along the gate's axis at the
// gate's speed, like a ball of the gate's own kind does.
TEST_F(ExchangersTest, ALaunchGateShootsTheNewBallOnWhenItChangesTheKind) {
    engine::GameObject* root = Node("Gate", component->transform(), {0, 0, 10});
    // The two triggers cover z 9.0 to 9.6 and 10.4 to 11.0, so a ball is in one of them at a time
    // and the order of entry gives its direction.
    engine::GameObject* left = TriggerBox("Left", root->transform(), {0, 0.6f, -0.7f}, {2.4f, 1.2f, 0.6f});
    engine::GameObject* right = TriggerBox("Right", root->transform(), {0, 0.6f, 0.7f}, {2.4f, 1.2f, 0.6f});
    auto* gate = root->AddComponent<game::BallSwitchEmitMachinery>();
    gate->TriggerLeft = left->AddComponent<game::TriggerProxy>();
    gate->TriggerRight = right->AddComponent<game::TriggerProxy>();
    gate->ballEntity = Template("ball_kinematic_stone_02");
    gate->velocity = 8.0f;
    Enter();
    Teleport({0, 0.6f, 9.3f});
    // Gives physics time to report the left trigger before the ball is put into the right one;
    // together they make a pass along +z.
    RunFrames(3);
    Teleport({0, 0.6f, 10.7f});
    ASSERT_TRUE(RunUntil([&] { return Ball()->type == EBallType::Stone; }, 1.0f));
    RunFrames(2);
    // Teleport zeroed the old ball's speed, so this motion comes from the gate. The bound lies
    // below the set 8 to leave room for what is lost in the two frames.
    EXPECT_GT(Ball()->GetVelocity().z, 6.0f);
}

}  // namespace
