// Firearms and their bullets on small scenes with real physics: the push by ball kind from every
// gun, deadly shots and the stage's pass, and the shots that have no direction to take.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Messages.h"
#include "game/data/StageAssets.h"
#include "game/data/StageSetting.h"
#include "game/machinery/framework/MachineryMessages.h"
#include "game/mechanisms/firearms/AimbotFirearmMachinery.h"
#include "game/mechanisms/firearms/BulletMachinery.h"
#include "game/mechanisms/firearms/BulletManger.h"
#include "game/mechanisms/firearms/ClusterFirearmMachinery.h"
#include "game/mechanisms/firearms/ContinualFirearmMachinery.h"
#include "game/mechanisms/firearms/GunContinuationMachinery.h"
#include "game/mechanisms/firearms/MachineGunOnceMachinery.h"
#include "tests/game/mechanisms/MechanismTestSupport.h"
#include "tests/game/mechanisms/StageMapFixture.h"

using namespace stagetest;
using namespace mechtest;
namespace msg = game::MachineryMessages;

namespace {

// One bad component is enough to fail. NaN and infinity are what a division by the length of a
// zero vector leaves behind, which the tests without a direction look for.
bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Each test starts in a stage that is already being played, because the bullet root, the failure
// state and the stage's own ball all come from the stage. Tests either aim at that ball, read
// through Ball(), or work around x 20 and beyond with guns and balls of their own.
class FirearmsTest : public StageMapFixture {
protected:
    void SetUp() override {
        StageMapFixture::SetUp();
        BuildAndEnter([](engine::Transform*, engine::Transform*) {});
    }

    // An inactive bullet: a small gravity-free sphere with a body, optionally a hit handler.
    engine::GameObject* BulletTemplate(bool withHandler, bool deadly = false) {
        // The template is parked at height -50 and switched off before it gets its parts, so it
        // takes no part in the scene itself. Without a handler the deadly argument has no effect,
        // as the flag lives on the handler.
        engine::GameObject* go = Node("BulletTemplate", nullptr, {0, -50, 0});
        go->SetActive(false);
        go->AddComponent<engine::SphereCollider>()->radius = 0.15f;
        auto* body = go->AddComponent<engine::Rigidbody>();
        body->mass = 1.0f;
        body->useGravity = false;
        if (withHandler) go->AddComponent<game::BulletMachinery>()->deathMode = deadly;
        return go;
    }

    // A muzzle at `at` whose up axis points along `aim` (+z unless told).
    engine::Transform* Muzzle(engine::Transform* gun, glm::vec3 at, glm::vec3 euler = {90, 0, 0}) {
        // The position is set in world space after parenting, so `at` is not an offset from the
        // gun. The muzzle's up axis is the line of fire: 90 degrees about x turns it to +z, -90 to
        // -z and 180 straight down.
        engine::GameObject* m = Node("Muzzle", gun);
        m->transform()->SetPosition(at);
        m->transform()->SetRotation(engine::QuatFromEuler(euler));
        return m->transform();
    }

    // Builds a gun that keeps its muzzles in a list; the two kinds that take a single muzzle
    // transform are put together by hand in the tests. All fields here are set before
    // InitAndActivate. Tests that alter the returned gun, its interval or its bullets' speed for
    // instance, do so before sending the open message, which is what makes it shoot.
    template <class Gun>
    Gun* MakeFirearm(glm::vec3 muzzleAt, engine::GameObject* bullet, glm::vec3 euler = {90, 0, 0}) {
        engine::GameObject* go = Node("Gun", nullptr, muzzleAt);
        Gun* gun = go->AddComponent<Gun>();
        gun->firePoint = {engine::Ref<engine::Transform>(Muzzle(go->transform(), muzzleAt, euler))};
        gun->bulletTemplate = bullet;
        gun->bulletSpeed = 20.0f;
        gun->bulletExistTime = 3.0f;
        InitAndActivate(gun);
        return gun;
    }

    // Counts the direct children of the bullet root that carry a BulletManger, the switched-off
    // ones included, so spent bullets waiting for reuse count as well. Bullets kept under a gun's
    // own muzzle are not seen. No root counts as no bullets.
    int LooseBullets() const {
        engine::Transform* root = game::StageManager::inst().bulletRoot();
        int n = 0;
        if (root)
            for (engine::Transform* c : root->children())
                if (c->gameObject()->GetComponent<game::BulletManger>()) ++n;
        return n;
    }
};

// Every gun kind shoots a paper, a wood and a stone ball from 2 units: the lighter the ball, the
// faster it leaves.
TEST_F(FirearmsTest, EveryGunPushesPaperHardestAndStoneLeast) {
    // The kinds are in order of growing weight, and the checks below rely on it: column 0 is
    // paper, 1 wood and 2 stone. The rows follow the order of the gun names, which serve only as
    // failure messages.
    const BallKind kinds[] = {Paper, Wood, Stone};
    const char* guns[] = {"continual", "aimbot", "cluster", "continuation", "once"};
    std::vector<std::array<engine::Rigidbody*, 3>> balls;
    for (int g = 0; g < 5; ++g) {
        std::array<engine::Rigidbody*, 3> row{};
        for (int k = 0; k < 3; ++k) {
            // Each pairing of gun and ball gets a lane of its own, 4 units from the next, so no
            // shot disturbs another ball. The first lane is at x 20, gun 1 with the stone ball is
            // at 20 + 4 * 5 = 40, and the last is at 76.
            const float x = 20.0f + 4.0f * static_cast<float>(g * 3 + k);
            const glm::vec3 ballAt{x, 1.0f, 0.0f}, muzzleAt{x, 1.0f, -2.0f};
            row[static_cast<std::size_t>(k)] = MakeBall(kinds[k], ballAt, nullptr, false);
            engine::GameObject* target = nullptr;
            switch (g) {
                case 0:
                    target = MakeFirearm<game::ContinualFirearmMachinery>(muzzleAt, BulletTemplate(true))
                                 ->gameObject();
                    break;
                case 1:
                    target = MakeFirearm<game::AimbotFirearmMachinery>(muzzleAt, BulletTemplate(true))
                                 ->gameObject();
                    break;
                case 2: {
                    auto* cluster =
                        MakeFirearm<game::ClusterFirearmMachinery>(muzzleAt, BulletTemplate(true));
                    // A grid of one by one makes the cluster shoot a single bullet like the
                    // others, and its distance of 2 puts the one target right at the ball.
                    cluster->rowCount = cluster->colCount = 1;
                    cluster->manualDistance = 2.0f;
                    target = cluster->gameObject();
                    break;
                }
                case 3: {
                    engine::GameObject* go = Node("Gun", nullptr, muzzleAt);
                    auto* gun = go->AddComponent<game::GunContinuationMachinery>();
                    // This gun takes one muzzle transform and has speed, life and count fields of
                    // its own, so MakeFirearm does not fit it.
                    gun->firePoint = Muzzle(go->transform(), muzzleAt);
                    gun->bulletTemplate = BulletTemplate(true);
                    gun->bulletCount = 1;
                    gun->speed = 20.0f;
                    gun->lifeTime = 3.0f;
                    gun->mass = 2.0f;
                    InitAndActivate(gun);
                    target = go;
                    break;
                }
                default: {
                    engine::GameObject* go = Node("Gun", nullptr, muzzleAt);
                    auto* gun = go->AddComponent<game::MachineGunOnceMachinery>();
                    gun->gunTS = Muzzle(go->transform(), muzzleAt);
                    // No hit handler on this bullet: the push comes from the collision of the two
                    // bodies alone, and the lighter ball still has to leave faster.
                    gun->bulletTemplate = BulletTemplate(false);
                    gun->speed = 20.0f;
                    gun->lifeTime = 3.0f;
                    InitAndActivate(gun);
                    target = go;
                    break;
                }
            }
            engine::SendMessage(target, msg::ButtonMachineryOpen);
        }
        balls.push_back(row);
    }
    // At speed 20 the 2 units take 0.1 s, so the hits are long over when the velocities are read.
    RunSeconds(0.6f);
    for (int g = 0; g < 5; ++g) {
        const float paper = glm::length(balls[g][0]->velocity());
        const float wood = glm::length(balls[g][1]->velocity());
        const float stone = glm::length(balls[g][2]->velocity());
        // Shows that the stone ball was hit at all. With a stone ball at rest the ratio below
        // would hold for a wood ball moving ever so slowly.
        EXPECT_GT(stone, 0.05f) << guns[g];
        EXPECT_GT(wood, stone * 1.2f) << guns[g];
        EXPECT_GT(paper, wood * 1.2f) << guns[g];
        // The lengths compared above say nothing of direction, so the ball could have gone
        // sideways or back towards the gun.
        EXPECT_GT(balls[g][0]->velocity().z, 0.0f) << guns[g] << " pushes along the shot";
    }
}

// The push table of a firearm gives the ball about its kind's velocity change along the shot.
TEST_F(FirearmsTest, AFirearmsHeadOnShotGivesTheKindsVelocityChange) {
    engine::Rigidbody* paper = MakeBall(Paper, {20, 1, 0}, nullptr, false);
    auto* gun = MakeFirearm<game::ContinualFirearmMachinery>({20, 1, -2}, BulletTemplate(true));
    gun->bulletMass = 0.001f;  // too light to matter by itself: the table does the push
    engine::SendMessage(gun->gameObject(), msg::ButtonMachineryOpen);
    // Stops at the first frame in which the ball is clearly under way, so the speed compared next
    // is that of the push and not of a later moment.
    ASSERT_TRUE(RunUntil([&] { return paper->velocity().z > 1.0f; }, 1.0f));
    EXPECT_NEAR(paper->velocity().z, gun->speedPaper, 1.5f);
}

TEST_F(FirearmsTest, ADeadlyShotFailsThePartAfterThreeSeconds) {
    // The ball's place is read from the running stage, and the muzzle goes 2 units behind it on z,
    // facing +z, so the shot meets it wherever the stage put it.
    const glm::vec3 ballAt = Ball()->transform()->position();
    auto* gun =
        MakeFirearm<game::ContinualFirearmMachinery>(ballAt + glm::vec3(0, 0, -2), BulletTemplate(true));
    // The template was made without its deadly flag, so it is the gun's own flag that makes this
    // shot kill.
    gun->deathMode = true;
    engine::SendMessage(gun->gameObject(), msg::ButtonMachineryOpen);
    ASSERT_TRUE(RunUntil([] { return game::StageManager::inst().prepareFailure; }, 1.0f));
    // The hit only raises the warning. The stage must still be playing 2.8 s after it and have
    // failed by 3.3 s, which brackets the three seconds from both sides.
    RunSeconds(2.8f);
    EXPECT_EQ(game::StageManager::inst().state(), game::StageState::Playing);
    ASSERT_TRUE(
        RunUntil([] { return game::StageManager::inst().state() == game::StageState::Failure; }, 0.5f));
    EXPECT_EQ(game::StageManager::inst().lastFailureReason, game::FailureReason::Death);
}

TEST_F(FirearmsTest, ADeadlyShotWhoseWarningOutlivesAPassFailsNothing) {
    const glm::vec3 ballAt = Ball()->transform()->position();
    auto* gun =
        MakeFirearm<game::ContinualFirearmMachinery>(ballAt + glm::vec3(0, 0, -2), BulletTemplate(true));
    gun->deathMode = true;
    engine::SendMessage(gun->gameObject(), msg::ButtonMachineryOpen);
    ASSERT_TRUE(RunUntil([] { return game::StageManager::inst().prepareFailure; }, 1.0f));
    // The pass comes while the warning is still running. The 4 s that follow outlast its 3 s, so a
    // failure left pending would have struck by the check.
    game::StageManager::inst().Passed();
    RunSeconds(4.0f);
    EXPECT_EQ(game::StageManager::inst().state(), game::StageState::Passed);
    // The state alone could hide a failure that was counted and then overruled, so the count is
    // checked too.
    EXPECT_EQ(game::StageManager::inst().failureCount[1], 0);
}

// A plain gun's bullet that carries a hit handler has no push table: it pushes only by its own
// body, yet its deadliness and its deactivation still run.
TEST_F(FirearmsTest, APlainGunsBulletWithoutATableStillKillsAndGoesOut) {
    const glm::vec3 ballAt = Ball()->transform()->position();
    engine::GameObject* go = Node("Gun", nullptr, ballAt + glm::vec3(0, 0, -2));
    auto* gun = go->AddComponent<game::GunContinuationMachinery>();
    gun->firePoint = Muzzle(go->transform(), ballAt + glm::vec3(0, 0, -2));
    // Here the bullet's own flag makes it deadly, unlike in the firearm tests, where the flag is
    // set on the gun.
    gun->bulletTemplate = BulletTemplate(true, true);
    gun->bulletCount = 1;
    gun->speed = 20.0f;
    // A life of 5 s is far longer than the test waits, so a bullet found switched off went out by
    // its hit and not by age.
    gun->lifeTime = 5.0f;
    InitAndActivate(gun);
    engine::SendMessage(go, msg::ButtonMachineryOpen);
    ASSERT_TRUE(RunUntil([] { return game::StageManager::inst().prepareFailure; }, 1.0f));
    RunFrames(3);
    // This gun's bullet sits below its muzzle and not under the stage's bullet root. The search
    // has to include inactive objects, since the bullet is expected to be switched off by now.
    auto* bullet = gun->firePoint->gameObject()->GetComponentInChildren<game::BulletMachinery>(true);
    ASSERT_NE(bullet, nullptr);
    EXPECT_FALSE(bullet->gameObject()->activeSelf());
    EXPECT_TRUE(bullet->speedExchange.empty());
}

TEST_F(FirearmsTest, AFirearmWithoutMuzzlesFiresNothingAndSaysSoOnce) {
    // The capture has to exist before the gun is built and fired, or the messages it counts would
    // be missed.
    engine::LogCapture log;
    auto* gun = MakeFirearm<game::ContinualFirearmMachinery>({20, 1, 0}, BulletTemplate(true));
    gun->firePoint.clear();
    // Three shots are asked for but a single error is expected, so the message must not be
    // repeated with each shot.
    gun->manualCount = 3;
    engine::SendMessage(gun->gameObject(), msg::ButtonMachineryOpen);
    RunSeconds(0.3f);
    EXPECT_EQ(LooseBullets(), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "no muzzle"), 1u);
    game::MachineryReport report;
    gun->CheckMachineryValid(report);
    ASSERT_FALSE(report.findings.empty());
    EXPECT_EQ(report.findings[0].field, "firePoint");
}

// Straight down is the awkward case for an attitude built from a direction and the world's up
// axis: the two are parallel, their cross product is zero, and normalising it would give NaN.
TEST_F(FirearmsTest, AShotStraightDownFliesDownWithADefinedAttitude) {
    auto* gun = MakeFirearm<game::ContinualFirearmMachinery>({20, 6, 0}, BulletTemplate(true), {180, 0, 0});
    engine::SendMessage(gun->gameObject(), msg::ButtonMachineryOpen);
    // Two frames are enough for the bullet to appear, while at speed 20 from height 6 it is still
    // in the air.
    RunFrames(2);
    engine::Transform* root = game::StageManager::inst().bulletRoot();
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(LooseBullets(), 1);
    engine::Transform* bullet = root->children().back();
    const glm::quat q = bullet->rotation();
    EXPECT_TRUE(std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z));
    // A bullet flies along its up axis, as the muzzle fires along its own, so up has to point
    // straight down here.
    EXPECT_NEAR(bullet->up().y, -1.0f, 1e-4f);
    EXPECT_LT(bullet->gameObject()->GetComponent<engine::Rigidbody>()->velocity().y, -10.0f);
}

// A stopped bullet with no recorded direction has nothing to push along: no change, no NaN.
TEST_F(FirearmsTest, AHitWithoutAShotDirectionPushesNothing) {
    engine::Rigidbody* ball = MakeBall(Wood, {20, 1, 0}, nullptr, false);
    engine::GameObject* bullet = BulletTemplate(true);
    bullet->SetActive(true);
    bullet->transform()->SetPosition({20, 1, -3.0f});  // clear of the ball: only the calls below hit
    auto* hit = bullet->GetComponent<game::BulletMachinery>();
    // The table is filled in so that a ball left at rest cannot be put down to an empty table.
    hit->speedExchange = {0, 5, 2.5f, 15};
    RunFrames(1);
    // The collision is put together by hand and handed straight to the handler, so no real contact
    // adds a push. It describes a head-on hit: the point lies 0.45 from the ball's centre on the
    // gun's side, with the normal facing the bullet.
    engine::Collision c;
    c.collider = ball->gameObject()->GetComponent<engine::SphereCollider>();
    c.rigidbody = ball;
    c.gameObject = ball->gameObject();
    engine::ContactPoint contact;
    contact.point = {20, 1, -0.45f};
    contact.normal = {0, 0, -1};
    c.contacts.push_back(contact);
    // No gun has fired this bullet, so its fire direction was never set, and that is the one thing
    // lacking in this first call.
    hit->DoKineticEnergyExchange(game::EBallType::Wood, 1.9f, ball, c);
    // A contact at the very centre of the ball has no direction either.
    hit->fireDirection = {0, 0, 1};
    // Now the direction is there, but the contact lies exactly on the ball's centre at z 0, so the
    // offset from centre to contact has zero length.
    c.contacts[0].point = {20, 1, 0};
    hit->DoKineticEnergyExchange(game::EBallType::Wood, 1.9f, ball, c);
    RunFrames(2);
    EXPECT_TRUE(Finite(ball->velocity()));
    EXPECT_NEAR(glm::length(ball->velocity()), 0.0f, 1e-4f);
}

// A ball right below a cluster gun makes the plane of its grid lie flat (a vertical normal).
TEST_F(FirearmsTest, AClusterBelowTheGunLaysAFlatFiniteGrid) {
    auto* gun = MakeFirearm<game::ClusterFirearmMachinery>({20, 8, 0}, BulletTemplate(true), {180, 0, 0});
    // The gun is at height 8 and fires down, so 6 units away the grid lies at 8 - 6 = 2, the
    // height expected of each target.
    gun->manualDistance = 6.0f;
    gun->rowCount = gun->colCount = 2;
    engine::SendMessage(gun->gameObject(), msg::ButtonMachineryOpen);
    RunFrames(2);
    ASSERT_EQ(gun->_targetPositions.size(), 4u);
    for (const glm::vec3& p : gun->_targetPositions) {
        EXPECT_TRUE(Finite(p));
        EXPECT_NEAR(p.y, 2.0f, 1e-4f);
    }
    // A grid whose axes had collapsed would still be finite and at the right height, but with its
    // first and last targets on one spot.
    EXPECT_GT(glm::length(gun->_targetPositions[0] - gun->_targetPositions[3]), 1.0f);
    EXPECT_EQ(LooseBullets(), 4);
}

TEST_F(FirearmsTest, AClusterTargetAtTheMuzzleGetsNoShot) {
    auto* gun = MakeFirearm<game::ClusterFirearmMachinery>({20, 8, 0}, BulletTemplate(true));
    // Called directly with the muzzle's own position as target, so the line from muzzle to target
    // has no length and gives the bullet no direction.
    gun->FireOneBullet(gun->firePoint[0]->position());
    RunFrames(1);
    EXPECT_EQ(LooseBullets(), 0);
}

// The push test measures the contact against the sphere's radius as set, which is the real one only
// while the ball templates stand at scale 1.
TEST_F(FirearmsTest, TheBallTemplatesStandAtScaleOne) {
    for (const char* name : {game::StageSetting::PaperBallAsset, game::StageSetting::WoodBallAsset,
                             game::StageSetting::StoneBallAsset}) {
        engine::GameObject* go = game::StageAssets::InstantiateMachineryBase(name);
        ASSERT_NE(go, nullptr) << name;
        EXPECT_EQ(go->transform()->localScale(), glm::vec3(1.0f)) << name;
        auto* sphere = go->GetComponentInChildren<engine::SphereCollider>(true);
        ASSERT_NE(sphere, nullptr) << name;
        // Checks the scale in the world at the node that carries the sphere. A root at scale 1
        // says nothing of a scaled node further down.
        EXPECT_EQ(sphere->transform()->lossyScale(), glm::vec3(1.0f)) << name;
        engine::DestroyImmediate(go);
    }
}

// Two guns facing each other across 4 units: their bullets meet half way and pass through each
// other (bullets never collide among themselves), so each ends beyond the other gun's muzzle.
TEST_F(FirearmsTest, BulletsPassThroughEachOther) {
    EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(static_cast<int>(game::ELayerDefine::Bullet),
                                                         static_cast<int>(game::ELayerDefine::Bullet)));
    auto* north = MakeFirearm<game::ContinualFirearmMachinery>({20, 1, 0}, BulletTemplate(true));
    auto* south = MakeFirearm<game::ContinualFirearmMachinery>({20, 1, 4}, BulletTemplate(true), {-90, 0, 0});
    // At speed 10 the bullets meet at z 2 after 0.2 s. After 0.6 s one should be near z 6 and the
    // other near -2, so the limits of 5 and -1 leave about a tenth of a second for frame timing.
    for (auto* gun : {north, south}) {
        gun->bulletSpeed = 10.0f;
        engine::SendMessage(gun->gameObject(), msg::ButtonMachineryOpen);
    }
    RunFrames(2);
    ASSERT_EQ(LooseBullets(), 2);
    // The bodies are collected once, while both bullets are known to exist; the root promises no
    // order between them, hence the max and min below.
    std::vector<engine::Rigidbody*> bullets;
    for (engine::Transform* c : game::StageManager::inst().bulletRoot()->children())
        bullets.push_back(c->gameObject()->GetComponent<engine::Rigidbody>());
    RunSeconds(0.6f);  // 6 units each: well past the meeting point
    ASSERT_EQ(bullets.size(), 2u);
    const float a = bullets[0]->position().z, b = bullets[1]->position().z;
    EXPECT_GT(std::max(a, b), 5.0f);
    EXPECT_LT(std::min(a, b), -1.0f);
    // A bullet that hits something is switched off, so both still being active shows that neither
    // counted the other as a hit.
    EXPECT_TRUE(bullets[0]->gameObject()->activeSelf());
    EXPECT_TRUE(bullets[1]->gameObject()->activeSelf());
}

// A gun firing every 0.1 s with bullets that live 0.25 s makes only the few that fly at once, and
// its bullets, spent on the ball or at the end of their life, fly and push again at later shots.
TEST_F(FirearmsTest, AGunReusesItsSpentBullets) {
    engine::Rigidbody* ball = MakeBall(Stone, {20, 1, 2}, nullptr, false);
    auto* gun = MakeFirearm<game::ContinualFirearmMachinery>({20, 1, 0}, BulletTemplate(true));
    // With shots at 0, 0.1 and 0.2 s the first bullet is spent at 0.25 s, before the shot at 0.3
    // s, so three are in the air at most. In its short life a bullet still covers 20 * 0.25 = 5
    // units, enough to reach the ball 2 units away.
    gun->bulletExistTime = 0.25f;
    gun->fireInterval = 0.1f;
    gun->manualCount = -1;
    engine::SendMessage(gun->gameObject(), msg::ButtonMachineryOpen);
    RunSeconds(2.0f);
    // Two seconds bring about twenty shots, and the count includes switched-off bullets, so a gun
    // that made a new bullet each time would be far above the limit. The fourth allows for frame
    // timing.
    EXPECT_LE(LooseBullets(), 4);
    EXPECT_GT(ball->position().z, 2.5f) << "the reused bullets still push";
    int flying = 0;
    for (engine::Transform* c : game::StageManager::inst().bulletRoot()->children())
        if (c->gameObject()->activeSelf()) ++flying;
    // At least one bullet must be active at the end: the gun goes on shooting and does not run dry
    // once its first bullets are spent.
    EXPECT_GE(flying, 1);
}

TEST_F(FirearmsTest, ABulletGoesWithAReset) {
    auto* gun = MakeFirearm<game::ContinualFirearmMachinery>({20, 1, 0}, BulletTemplate(true));
    // So slow a bullet, with a life of 3 s, is still close to the muzzle and far from spent when
    // the reset comes.
    gun->bulletSpeed = 0.5f;
    engine::SendMessage(gun->gameObject(), msg::ButtonMachineryOpen);
    RunFrames(3);
    ASSERT_EQ(LooseBullets(), 1);
    RestartAndWait();
    RunFrames(1);
    // Since switched-off bullets count too, zero means the bullet has left the root and was not
    // merely put out.
    EXPECT_EQ(LooseBullets(), 0);
}

}  // namespace
