// The boss claw, the time bomb (with the HUD's countdown) and the random explosion on small scenes
// with real physics, and bullets that damage a boss down to zero.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Messages.h"
#include "engine/scene/TypeBuilder.h"
#include "game/data/AssetManager.h"
#include "game/machinery/framework/MachineryMessages.h"
#include "game/machinery/framework/TriggerProxy.h"
#include "game/mechanisms/boss/BossClawMachinery.h"
#include "game/mechanisms/boss/RandomExplodeMachinery.h"
#include "game/mechanisms/boss/TimeBombMachinery.h"
#include "game/mechanisms/firearms/BulletMachinery.h"
#include "game/mechanisms/firearms/ContinualFirearmMachinery.h"
#include "game/play/PlayRandom.h"
#include "game/ui/UIGame.h"
#include "game/ui/UIManager.h"
#include "tests/game/mechanisms/MechanismTestSupport.h"
#include "tests/game/mechanisms/StageMapFixture.h"

using namespace stagetest;
using namespace mechtest;
namespace msg = game::MachineryMessages;

namespace {

// Runs the boss hazards inside a live stage part, because their results show in the stage manager:
// a prepared failure, then the Failure state with its reason. The fixture enters an empty part,
// and each test adds its own hazard and waits through its phases. The claw is triggered by the
// stage's ball, the bomb by messages or a direct call, and the explosion by a call with the ball's
// collider. The bomb fixture inherits this setup and adds the HUD. The waits follow the hazards'
// delays closely, so both have to change together.
class BossHazardsTest : public StageMapFixture {
protected:
    void SetUp() override {
        StageMapFixture::SetUp();
        // The builder adds nothing to the part; the tests place their objects once the ball is in
        // play.
        BuildAndEnter([](engine::Transform*, engine::Transform*) {});
    }
    game::StageManager& Stage() { return game::StageManager::inst(); }

    // A claw 4 units above the ground over `at`: its own volume reaches the ground; the grip hangs
    // under the claw as the first child of its first child.
    game::BossClawMachinery* MakeClaw(glm::vec3 at) {
        engine::GameObject* go = Node("BossClaw", nullptr, at);
        auto* own = go->AddComponent<engine::BoxCollider>();
        own->isTrigger = true;
        // Centred 2 up and 4 high, the volume spans from the height of `at` to 4 above it, so `at`
        // has to be on the ground to catch a ball there.
        own->center = {0, 2, 0};
        own->size = {3, 4, 3};
        engine::GameObject* claw = Node("Claw", go->transform(), {0, 5, 0});
        engine::GameObject* grip = Node("Grip", claw->transform());
        auto* box = grip->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->size = {1.2f, 1.2f, 1.2f};
        grip->AddComponent<game::TriggerProxy>();
        auto* m = go->AddComponent<game::BossClawMachinery>();
        // The claw's transform is assigned before the first frame runs and before activation.
        m->_Boss_Claw = claw->transform();
        RunFrames(1);
        InitAndActivate(m);
        return m;
    }
};

TEST_F(BossHazardsTest, TheClawSwoopsOverTheBallGripsItAndThePartFailsThreeSecondsLater) {
    const glm::vec3 ballAt = Ball()->transform()->position();
    // Subtracting ballAt.y puts the mechanism at height 0. The offset of 0.8 and 0.6 is 1 unit
    // sideways, within the volume's half width of 1.5, so the ball triggers the claw but is not
    // right under it.
    auto* claw = MakeClaw(ballAt + glm::vec3(0.8f, -ballAt.y, 0.6f));
    EXPECT_FLOAT_EQ(claw->moveXTime, 0.5f);
    EXPECT_FLOAT_EQ(claw->moveYTime, 0.5f);
    ASSERT_TRUE(RunUntil([&] { return claw->swooping(); }, 0.5f));
    ASSERT_TRUE(RunUntil([&] { return Stage().prepareFailure; }, 2.5f));
    // The gripped ball becomes a child of the claw, and the claw stands over the place where the
    // ball was, so it made up the sideways offset.
    EXPECT_EQ(Ball()->transform()->parent(), claw->_Boss_Claw.Get());
    EXPECT_NEAR(claw->_Boss_Claw->position().x, ballAt.x, 0.05f);
    EXPECT_NEAR(claw->_Boss_Claw->position().z, ballAt.z, 0.05f);
    RunSeconds(2.8f);
    // Still playing after 2.8 s and failed within the next 0.5 s: together these place the failure
    // at about 3 s after the grip.
    EXPECT_EQ(Stage().state(), game::StageState::Playing);
    ASSERT_TRUE(RunUntil([&] { return Stage().state() == game::StageState::Failure; }, 0.5f));
    EXPECT_EQ(Stage().lastFailureReason, game::FailureReason::Death);
    claw->ResetAsync();
    // A reset has to give the ball back, or it would stay attached to the claw.
    EXPECT_NE(Ball()->transform()->parent(), claw->_Boss_Claw.Get());
}

// The ball gets away while the claw comes down: it closes on nothing, stays down 2.5 s, rises in
// 1 s and can swoop again.
TEST_F(BossHazardsTest, AClawThatMissesRisesAndArmsAgain) {
    const glm::vec3 ballAt = Ball()->transform()->position();
    auto* claw = MakeClaw(ballAt + glm::vec3(0, -ballAt.y, 0));
    const float top = claw->_Boss_Claw->position().y;
    ASSERT_TRUE(RunUntil([&] { return claw->swooping(); }, 0.5f));
    // Six units along z is well outside the volume, whose half depth is 1.5, and the swoop has
    // already begun.
    Teleport(ballAt + glm::vec3(0, 0, 6));
    RunSeconds(1.6f);
    EXPECT_LT(claw->_Boss_Claw->position().y, top - 2.0f);
    EXPECT_FALSE(Stage().prepareFailure);
    // 2.5 s down and 1 s up, with 0.2 s to spare.
    RunSeconds(2.5f + 1.2f);
    EXPECT_NEAR(claw->_Boss_Claw->position().y, top, 0.05f);
    EXPECT_FALSE(claw->swooping());
    // The mechanism's own trigger is what starts a swoop, so it must be enabled again for the claw
    // to be armed.
    EXPECT_TRUE(claw->gameObject()->GetComponent<engine::BoxCollider>()->enabled());
}

class TimeBombTest : public BossHazardsTest {
protected:
    game::TimeBombMachinery* MakeBomb(float duration) {
        auto* bomb = Node("Bomb", nullptr, {20, 0, 0})->AddComponent<game::TimeBombMachinery>();
        bomb->duration = duration;
        // The delay runs from the end of the countdown to the failure of the part, so the part
        // fails about `duration` + 1 s after the start.
        bomb->failureDelay = 1.0f;
        InitAndActivate(bomb);
        return bomb;
    }
    game::UIGame* OpenHud() {
        // The managers are initialised before the HUD is opened: assets first, then the UI. The
        // caller checks the result for null.
        game::AssetManager::inst().Init();
        game::UIManager::inst().Init();
        game::UIManager::inst().OpenUI<game::UIGame>(game::EUILayer::Layer1);
        return game::UIManager::inst().GetUI<game::UIGame>();
    }
};

TEST_F(TimeBombTest, ABombCountsDownOnTheHudAndFailsThePart) {
    game::UIGame* hud = OpenHud();
    ASSERT_NE(hud, nullptr);
    auto* bomb = MakeBomb(2.0f);
    engine::SendMessage(bomb->gameObject(), msg::ButtonMachineryOpen);
    RunFrames(1);
    EXPECT_EQ(Stage().currentBomb(), bomb);
    EXPECT_TRUE(hud->bombParent->activeSelf());
    RunSeconds(1.0f);
    // The HUD's own timer is compared with the bomb, so the display has to follow the countdown
    // and not just be visible.
    EXPECT_NEAR(hud->timer, bomb->remaining(), 0.05f);
    EXPECT_NEAR(bomb->remaining(), 1.0f, 0.05f);
    // A second start keeps the first countdown.
    bomb->StartBombTimer();
    EXPECT_NEAR(bomb->remaining(), 1.0f, 0.05f);
    // A little over 2 s have now passed since the start, so the countdown has run out but the
    // failure delay of 1 s has not.
    RunSeconds(1.05f);
    EXPECT_FALSE(bomb->activated());
    EXPECT_EQ(Stage().currentBomb(), nullptr);
    EXPECT_FALSE(hud->bombParent->activeSelf());
    EXPECT_TRUE(Stage().prepareFailure);
    ASSERT_TRUE(RunUntil([&] { return Stage().state() == game::StageState::Failure; }, 1.5f));
    EXPECT_EQ(Stage().lastFailureReason, game::FailureReason::Fall);
}

TEST_F(TimeBombTest, APassOrAStopDefusesTheBomb) {
    auto* bomb = MakeBomb(2.0f);
    engine::SendMessage(bomb->gameObject(), msg::ButtonMachineryOpen);
    RunSeconds(0.5f);
    engine::SendMessage(bomb->gameObject(), msg::ButtonMachineryClose);
    EXPECT_FALSE(bomb->activated());
    // Defusing sets the remaining time to exactly 0 and clears the stage's current bomb at once,
    // without waiting for a frame.
    EXPECT_EQ(bomb->remaining(), 0.0f);
    EXPECT_EQ(Stage().currentBomb(), nullptr);

    engine::SendMessage(bomb->gameObject(), msg::ButtonMachineryOpen);
    RunSeconds(0.5f);
    Stage().Passed();
    // The bomb had 1.5 s left and its failure delay is 1 s, so a bomb still running would have
    // prepared a failure within these 3 s.
    RunSeconds(3.0f);
    EXPECT_EQ(Stage().state(), game::StageState::Passed);
    EXPECT_FALSE(Stage().prepareFailure);
}

// A second bomb takes over the countdown; the first one stops without ending the part.
TEST_F(TimeBombTest, OnlyOneBombCountsAtATime) {
    auto* first = MakeBomb(1.0f);
    auto* second = MakeBomb(3.0f);
    first->StartBombTimer();
    RunSeconds(0.3f);
    second->StartBombTimer();
    EXPECT_FALSE(first->activated());
    EXPECT_EQ(Stage().currentBomb(), second);
    // By now 1.5 s have passed since the first start, and the first bomb would have run out at 1
    // s. The second still has about 1.8 s.
    RunSeconds(1.2f);
    EXPECT_FALSE(Stage().prepareFailure);
}

// Every piece flies at least half of `distance` along `direction`, give or take the whole-unit
// scatter, and the same seed makes the same explosion.
TEST_F(BossHazardsTest, AnExplosionScattersItsPiecesTheSameWayForTheSameSeed) {
    auto explode = [&](std::uint64_t seed) {
        // The seed is set on the shared play generator just before the explosion, so both runs
        // start from the same point in its sequence.
        game::PlayRandom().SetSeed(seed);
        engine::GameObject* go = Node("Explode", nullptr, {20, 0, 0});
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        engine::GameObject* pieces = Node("Pieces", go->transform());
        for (int i = 0; i < 3; ++i) Node("Piece", pieces->transform(), {static_cast<float>(i), 0, 0});
        auto* m = go->AddComponent<game::RandomExplodeMachinery>();
        m->movePList = {engine::Ref<engine::Transform>(pieces->transform())};
        m->distance = 20.0f;
        m->moveTime = 0.5f;
        m->direction = {0, 0, 1};
        InitAndActivate(m);
        m->StartExplode(Ball()->gameObject()->GetComponent<engine::SphereCollider>());
        // The flight takes 0.5 s, so after 0.7 s the pieces are at rest and their positions can be
        // compared exactly.
        RunSeconds(0.7f);
        std::vector<glm::vec3> out;
        // Positions are copied out before the reset and the destruction of the objects they belong
        // to.
        for (const auto& t : m->moveTSList) out.push_back(t->position());
        m->ResetAsync();
        m->Clear();
        engine::DestroyImmediate(go);
        return out;
    };
    const std::vector<glm::vec3> a = explode(7), b = explode(7);
    // Four, not three: the listed parent moves as a piece along with its three children.
    ASSERT_EQ(a.size(), 4u);
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i], b[i]);
        // Half of 20 is 10, and the scatter takes off at most 5, so z is at least 5. At the far
        // end the full 20 plus 4 gives 24.
        EXPECT_GE(a[i].z, 10.0f - 5.0f - 1e-3f);
        EXPECT_LE(a[i].z, 20.0f + 4.0f + 1e-3f);
    }
}

// The explosion's default flight bounds run from 0.1 down to 0: the draw still lands between them.
TEST_F(BossHazardsTest, AnExplosionWithDefaultTimesStillExplodes) {
    engine::GameObject* go = Node("Explode", nullptr, {20, 0, 0});
    engine::GameObject* piece = Node("Piece", go->transform());
    auto* m = go->AddComponent<game::RandomExplodeMachinery>();
    m->movePList = {engine::Ref<engine::Transform>(piece->transform())};
    m->distance = 4.0f;
    InitAndActivate(m);
    m->StartExplode(Ball()->gameObject()->GetComponent<engine::SphereCollider>());
    RunSeconds(0.3f);
    EXPECT_TRUE(std::isfinite(piece->transform()->position().z));
    m->ResetAsync();
    // The reset keeps the one tweener in the list; Clear() comes after it.
    EXPECT_EQ(m->tweenerList.size(), 1u);
    m->Clear();
}

// A boss that counts what hits it: bullets that damage bosses bring it down to zero.
class CountingBoss : public engine::Behaviour {
    ENGINE_COMPONENT(CountingBoss)
public:
    int health = 3;
    // Health stops at 0, so surplus hits do not make it negative and the final check does not
    // depend on how many bullets land after the boss is down.
    void Hit(int amount) { health = std::max(health - amount, 0); }
};
ENGINE_REGISTER(CountingBoss, engine::Behaviour) {
    // The increment message brings the damage as its number, which goes straight into Hit().
    type.Handler(msg::ButtonMachineryIncrement, &CountingBoss::Hit);
}

TEST_F(BossHazardsTest, BulletsDamageABossDownToZero) {
    engine::GameObject* boss = Node("Boss", nullptr, {20, 1, 0});
    boss->SetLayer(static_cast<int>(game::ELayerDefine::Boss));
    boss->AddComponent<engine::BoxCollider>()->size = {2, 2, 1};
    auto* counter = boss->AddComponent<CountingBoss>();
    engine::GameObject* bullet = Node("BulletTemplate", nullptr, {0, -50, 0});
    // The template is inactive and far below the scene, so it takes no part in the test itself.
    bullet->SetActive(false);
    bullet->AddComponent<engine::SphereCollider>()->radius = 0.15f;
    bullet->AddComponent<engine::Rigidbody>()->useGravity = false;
    bullet->AddComponent<game::BulletMachinery>();
    engine::GameObject* go = Node("Gun", nullptr, {20, 1, -3});
    auto* gun = go->AddComponent<game::ContinualFirearmMachinery>();
    engine::GameObject* muzzle = Node("Muzzle", go->transform());
    // A quarter turn about x points the muzzle's up axis along +z, towards the boss 3 units away.
    muzzle->transform()->SetRotation(engine::QuatFromEuler({90, 0, 0}));
    gun->firePoint = {engine::Ref<engine::Transform>(muzzle->transform())};
    gun->bulletTemplate = bullet;
    gun->bulletSpeed = 20.0f;
    gun->bulletExistTime = 2.0f;
    gun->damageBoss = true;
    // Five shots at 0.3 s apart are fired within about 1.2 s. Each needs about 0.13 s for the 2.5
    // units to the boss's front face, so 2 s cover them, with two shots more than three points of
    // health need at one point a hit.
    gun->manualCount = 5;
    gun->fireInterval = 0.3f;
    InitAndActivate(gun);
    engine::SendMessage(go, msg::ButtonMachineryOpen);
    RunSeconds(2.0f);
    EXPECT_EQ(counter->health, 0);
}

}  // namespace
