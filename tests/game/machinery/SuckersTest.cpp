// Suckers and dropping plates in an entered stage with real physics and the player's ball: the
// sucker that carries the ball and lets it go without the speed it had, a restart while a box is
// held, and a plate that falls in the step the ball touches it.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Messages.h"
#include "engine/scene/Transform.h"
#include "game/ball/BallEntity.h"
#include "game/camera/CameraManager.h"
#include "game/machinery/framework/MachineryMessages.h"
#include "game/machinery/suckers/ControlledMoveMachinery.h"
#include "game/machinery/suckers/DropMachinery.h"
#include "game/machinery/suckers/SuckerMachinery.h"
#include "game/stage/StageManager.h"
#include "tests/game/stage/StageTestSupport.h"

using namespace stagetest;
using game::StageManager;
using game::StageState;
namespace M = game::MachineryMessages;

namespace {

// Builds a one-part stage in code rather than loading a scene. Each test hangs its mechanisms
// under `component`, then calls Enter, then drives them with messages and places the ball or box
// by hand.
class SuckersTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        game::CameraManager::inst().Init();
        map = Node("MapRoot", nullptr);
        engine::GameObject* p1 = Part("Part_1", map->transform(), {0, 0, 0});
        component = Node("Component", p1->transform());
        Floor(map->transform(), {0, 0, 10}, {12, 1, 40});
    }
    // Call it after the mechanisms are built, so that they are there when the stage is entered. It
    // returns once play has begun and a further 0.2 s have passed.
    void Enter() {
        DriveLikeStageState();
        Start(StageManager::inst().Enter(nullptr, false, true));
        ASSERT_TRUE(RunUntil([] { return StageManager::inst().state() == StageState::Playing; }, 5.0f));
        RunSeconds(0.2f);
    }
    // A sucker at `at` whose head hangs 2.2 above the floor and lowers by 1.2.
    game::SuckerMachinery* Sucker(glm::vec3 at) {
        engine::GameObject* root = Node("Sucker", component->transform(), at);
        engine::GameObject* head = Node("Head", root->transform(), {0, 2.2f, 0});
        // The trigger and the pull point are children of the head and move with it. Raised at 2.2,
        // the pull point is at 2.2 - 0.6 = 1.6; lowered to 1.0, it is at 0.4, close to a ball
        // resting on the floor.
        TriggerBox("TriggerProxy", head->transform(), {0, -0.6f, 0}, {1.2f, 1.2f, 1.2f});
        engine::GameObject* pull = Node("AdsorbPos", head->transform(), {0, -0.6f, 0});
        auto* s = root->AddComponent<game::SuckerMachinery>();
        s->machineryInstance = head;
        s->activedImmediately = true;
        s->targetTS = head->transform();
        s->adsorbPos = pull->transform();
        return s;
    }
    game::BallEntity* Ball() { return StageManager::inst().currentBall(); }
    // Mechanisms are driven by message name. For a sucker, Open lowers the head, Close raises it
    // with whatever it holds, and Push lets the load go.
    void Signal(game::BaseMachinery* m, const char* name) { engine::SendMessage(m->gameObject(), name); }
    engine::GameObject *map = nullptr, *component = nullptr;
};

// Follows one full cycle: lower, grab a moving ball, raise, release. The ball has to hang still
// while held and then drop straight down.
TEST_F(SuckersTest, ASuckerCarriesTheBallAndLetsItGoWithoutTheSpeedItHad) {
    game::SuckerMachinery* sucker = Sucker({0, 0, 10});
    Enter();
    Signal(sucker, M::ButtonMachineryOpen);
    // Long enough for the head to finish its way down: 2.2 - 1.2 = 1.0 in local height.
    RunSeconds(2.2f);
    EXPECT_NEAR(sucker->targetTS->localPosition().y, 1.0f, 1e-3f);
    Ball()->transform()->SetPosition({0, 0.5f, 10});
    // The sideways speed of 4 is there to be lost: if the release gave it back, v.x further down
    // would be near 4 instead of 0.
    Ball()->SetVelocity({4, 0, 0});
    ASSERT_TRUE(RunUntil([&] { return sucker->holding(); }, 0.5f));
    EXPECT_EQ(sucker->objective(), Ball()->gameObject());
    // While held the body is kinematic, so forces and gravity do not move it and it follows the
    // head.
    EXPECT_TRUE(Ball()->rigidBody()->isKinematic);
    Signal(sucker, M::ButtonMachineryClose);
    RunSeconds(2.2f);
    EXPECT_NEAR(Ball()->transform()->position().x, 0.0f, 0.05f);  // carried, not rolled away
    // The raised pull point is at 1.6, so 1.4 leaves some slack yet is far above a ball left on
    // the floor.
    EXPECT_GT(Ball()->transform()->position().y, 1.4f);
    Signal(sucker, M::ButtonMachineryPush);
    // Kept short so the velocity is read while the ball is still in the air; once it has landed,
    // the check for a downward speed would no longer hold.
    RunSeconds(0.1f);
    EXPECT_FALSE(Ball()->rigidBody()->isKinematic);
    EXPECT_FALSE(Ball()->transform()->IsChildOf(sucker->targetTS.Get()));  // back under its own parent
    const glm::vec3 v = Ball()->GetVelocity();
    EXPECT_NEAR(v.x, 0.0f, 0.05f);  // the speed from before the grab is gone
    EXPECT_NEAR(v.z, 0.0f, 0.05f);
    EXPECT_LT(v.y, 0.0f);  // it falls
    RunSeconds(1.0f);
    // The ball now lies below the raised head, out of reach of its trigger, so it must not be
    // grabbed again.
    EXPECT_FALSE(sucker->holding());
    EXPECT_NEAR(Ball()->transform()->position().x, 0.0f, 0.1f);
}

// A crane: the sucker hangs from a trolley that a mover runs along the track; the ball it holds
// rides along and is let go where the trolley stopped.
TEST_F(SuckersTest, ASuckerOnAMovingTrolleyCarriesTheBallAlong) {
    engine::GameObject* crane = Node("Crane", component->transform());
    engine::GameObject* trolley = Node("Trolley", crane->transform(), {0, 0, 10});
    auto* mover = crane->AddComponent<game::ControlledMoveMachinery>();
    mover->machineryInstance = trolley;
    mover->activedImmediately = true;
    // At 2 units per second over at most 4 units the trolley needs 2 s, taking it from z = 10 to z
    // = 14. The 2.5 s wait further down covers that.
    mover->velocity = {0, 0, 2};
    mover->maxDistance = 4;
    game::SuckerMachinery* sucker = Sucker({0, 0, 0});
    // The sucker was made at the origin and keeps that as its local position, so it ends up at the
    // trolley's z = 10, where the ball is set down.
    sucker->transform()->SetParent(trolley->transform(), false);
    Enter();
    Signal(sucker, M::ButtonMachineryOpen);
    RunSeconds(2.2f);
    Ball()->transform()->SetPosition({0, 0.5f, 10});
    Ball()->SetVelocity(glm::vec3(0.0f));
    ASSERT_TRUE(RunUntil([&] { return sucker->holding(); }, 0.5f));
    Signal(sucker, M::ButtonMachineryClose);
    // The ball is lifted clear of the floor before the trolley starts to move.
    RunSeconds(2.2f);
    Signal(mover, M::ButtonMachineryOpen);
    RunSeconds(2.5f);
    EXPECT_TRUE(sucker->holding());
    EXPECT_TRUE(Ball()->rigidBody()->isKinematic);
    EXPECT_NEAR(Ball()->transform()->position().z, 14.0f, 0.05f);
    EXPECT_GT(Ball()->transform()->position().y, 1.4f);
    Signal(sucker, M::ButtonMachineryPush);
    RunSeconds(1.0f);
    EXPECT_FALSE(sucker->holding());
    // Let go at the end of the track, the ball must drop where it hung, without carrying on along
    // z from the ride.
    EXPECT_NEAR(Ball()->transform()->position().z, 14.0f, 0.1f);
    EXPECT_LT(Ball()->transform()->position().y, 0.6f);
}

// Restarts the stage in the middle of a hold. The box must get back its parent, its free body and
// the place where it was grabbed, and the sucker must return to its raised, empty state.
TEST_F(SuckersTest, ARestartWhileABoxIsHeldHandsTheBoxBackAsFound) {
    game::SuckerMachinery* sucker = Sucker({0, 0, 10});
    // Starts 3 units to the side, outside the 1.2 wide trigger, so the head comes down empty and
    // the grab happens only once the box is moved under it.
    engine::GameObject* box = Node("Box", component->transform(), {3, 0.4f, 10});
    box->SetTag("FreeBox");
    box->AddComponent<engine::Rigidbody>();
    box->AddComponent<engine::BoxCollider>()->size = {0.6f, 0.6f, 0.6f};
    Enter();
    Signal(sucker, M::ButtonMachineryOpen);
    RunSeconds(2.2f);
    box->transform()->SetPosition({0, 0.4f, 10});
    ASSERT_TRUE(RunUntil([&] { return sucker->holding(); }, 0.5f));
    const glm::vec3 found = glm::vec3(0, 0.4f, 10);
    StageManager::inst().Restart();
    ASSERT_TRUE(RunUntil([] { return StageManager::inst().state() == StageState::Playing; }, 2.0f));
    RunSeconds(0.1f);
    EXPECT_FALSE(sucker->holding());
    EXPECT_EQ(box->transform()->parent(), component->transform());
    EXPECT_FALSE(box->GetComponent<engine::Rigidbody>()->isKinematic);
    // Back at x = 0, where the sucker took it, not at x = 3, where the box was built.
    EXPECT_NEAR(box->transform()->position().x, found.x, 0.05f);
    EXPECT_NEAR(box->transform()->position().z, found.z, 0.05f);
    // No Close was sent, so it is the restart that raised the head from 1.0 to 2.2.
    EXPECT_NEAR(sucker->targetTS->localPosition().y, 2.2f, 1e-3f);  // the head is back up
}

TEST_F(SuckersTest, APlateWithoutBounceAndDelayFallsInTheStepTheBallTouchesIt) {
    // The root is the trigger and the plate its child, at height 0.6 - 0.4 = 0.2. The ball is
    // later put at the trigger's centre, just above the plate.
    engine::GameObject* root = TriggerBox("Drop", component->transform(), {0, 0.6f, 20}, {2, 1, 2});
    engine::GameObject* plate = Node("Plate", root->transform(), {0, -0.4f, 0});
    plate->AddComponent<engine::Rigidbody>();
    plate->AddComponent<engine::BoxCollider>()->size = {2, 0.2f, 2};
    auto* drop = root->AddComponent<game::DropMachinery>();
    drop->machineryInstance = plate;
    drop->activedImmediately = true;
    drop->disableBounce = true;
    drop->delayTime = 0.0f;
    Enter();
    RunSeconds(1.0f);  // a freshly enabled plate ignores the ball for a second
    EXPECT_FALSE(drop->fallen());
    Ball()->transform()->SetPosition({0, 0.6f, 20});
    Ball()->SetVelocity(glm::vec3(0.0f));
    // The limit of 0.05 s leaves no room for a delay: the fall has to begin almost as soon as the
    // ball is there.
    ASSERT_TRUE(RunUntil([&] { return drop->fallen(); }, 0.05f));
    // The plate must also be released to physics, or it would count as fallen while still hanging
    // in place.
    EXPECT_FALSE(plate->GetComponent<engine::Rigidbody>()->isKinematic);
}

}  // namespace
