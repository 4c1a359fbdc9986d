// Gun planes and gun tracks on small scenes with real physics: the release order of a volley, the
// grid's axes for every direction, and resets that stop every pending release.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/physics/SphereCollider.h"
#include "engine/scene/Messages.h"
#include "game/machinery/framework/MachineryMessages.h"
#include "game/mechanisms/firearms/BulletMachinery.h"
#include "game/mechanisms/guns/GunPlaneMachinery.h"
#include "game/mechanisms/guns/GunTrackMachinery.h"
#include "tests/game/mechanisms/MechanismTestSupport.h"
#include "tests/game/mechanisms/StageMapFixture.h"

using namespace stagetest;
using namespace mechtest;
namespace msg = game::MachineryMessages;

namespace {

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

TEST(GunPlaneAxes, EveryDirectionGetsAFiniteOrthonormalPair) {
    const glm::vec3 dirs[] = {{0, 0, 1}, {0, 0, -1}, glm::normalize(glm::vec3(0.0001f, 0, -1)),
                              {0, 1, 0}, {1, 0, 0},  glm::normalize(glm::vec3(1, 1, 1))};
    for (const glm::vec3& d : dirs) {
        glm::vec3 right, up;
        game::GunPlaneMachinery::PlaneAxes(d, right, up);
        ASSERT_TRUE(Finite(right) && Finite(up)) << d.x << "," << d.y << "," << d.z;
        EXPECT_NEAR(glm::length(right), 1.0f, 1e-4f);
        EXPECT_NEAR(glm::length(up), 1.0f, 1e-4f);
        EXPECT_NEAR(glm::dot(right, d), 0.0f, 1e-3f);
        EXPECT_NEAR(glm::dot(up, d), 0.0f, 1e-3f);
        EXPECT_NEAR(glm::dot(right, up), 0.0f, 1e-3f);
    }
    glm::vec3 right, up;
    game::GunPlaneMachinery::PlaneAxes(glm::vec3(0.0f), right, up);
    EXPECT_TRUE(Finite(right) && Finite(up));
}

class GunsTest : public StageMapFixture {
protected:
    void SetUp() override {
        StageMapFixture::SetUp();
        BuildAndEnter([](engine::Transform*, engine::Transform*) {});
    }
    engine::GameObject* BulletTemplate(bool withHandler = true) {
        engine::GameObject* go = Node("BulletTemplate", nullptr, {0, -50, 0});
        go->SetActive(false);
        go->AddComponent<engine::SphereCollider>()->radius = 0.15f;
        auto* body = go->AddComponent<engine::Rigidbody>();
        body->mass = 1.0f;
        body->useGravity = false;
        if (withHandler) go->AddComponent<game::BulletMachinery>();
        return go;
    }
    engine::GameObject* Sign() {
        engine::GameObject* go = Node("Sign", nullptr, {0, -50, 0});
        go->SetActive(false);
        return go;
    }
    game::GunPlaneMachinery* MakePlane(bool vertical) {
        engine::GameObject* go = Node("GunPlane", nullptr, {0, 6, -12});
        Node("TriggerProxy", go->transform());
        auto* gun = go->AddComponent<game::GunPlaneMachinery>();
        gun->firePoint = Node("Muzzle", go->transform())->transform();
        gun->bulletTemplate = BulletTemplate();
        gun->tipSprite = Sign();
        gun->verticalFireMode = vertical;
        gun->delayfire = 0.5f;
        gun->lifeTime = 2.0f;
        gun->planeCount = 1;
        InitAndActivate(gun);
        gun->targetBall = Ball()->transform();
        return gun;
    }
};

// With a 2 x 2 grid and half a second between shots the four releases come at 0, 0.5, 1.0 and
// 1.5 s, in both modes, and every one of them stays pending until its time.
TEST_F(GunsTest, AVolleyReleasesItsShotsHalfASecondApart) {
    for (bool vertical : {true, false}) {
        auto* gun = MakePlane(vertical);
        engine::SendMessage(gun->gameObject(), msg::ButtonMachineryOpen);
        RunFrames(2);
        EXPECT_EQ(gun->pendingReleases(), 3) << vertical;
        EXPECT_EQ(gun->tipList.size(), 4u);
        // The first shot goes at once (the next frame), the others 0.5 s apart.
        const int expected[] = {2, 1, 0, 0};
        for (int i = 0; i < 4; ++i) {
            RunSeconds(0.5f);
            EXPECT_EQ(gun->pendingReleases(), expected[i]) << vertical << " at " << 0.5f * (i + 1);
        }
        gun->ResetAsync();
        engine::DestroyImmediate(gun->gameObject());
    }
}

// A reset in the middle of a volley stops every pending release, not only the last, and takes the
// warning signs down.
TEST_F(GunsTest, AResetStopsEveryPendingReleaseOfAVolley) {
    auto* gun = MakePlane(true);
    engine::SendMessage(gun->gameObject(), msg::ButtonMachineryOpen);
    RunSeconds(0.25f);
    ASSERT_EQ(gun->pendingReleases(), 3);  // the first went at once
    gun->ResetAsync();
    EXPECT_EQ(gun->pendingReleases(), 0);
    EXPECT_TRUE(gun->tipList.empty());
    EXPECT_TRUE(gun->tweenerList.empty());
    RunSeconds(2.0f);
    int active = 0;
    for (engine::Transform* c : gun->firePoint->children())
        if (c->gameObject()->activeSelf() && c->gameObject()->GetComponent<engine::Rigidbody>()) ++active;
    EXPECT_EQ(active, 0);
}

// An endless gun plane keeps only what is still alive in its lists.
TEST_F(GunsTest, AnEndlessGunPlaneKeepsItsListsBounded) {
    auto* gun = MakePlane(false);
    gun->bulletIsInfinite = true;
    gun->intervalTime = 0.5f;
    gun->delayfire = 0.05f;
    gun->lifeTime = 0.2f;
    engine::SendMessage(gun->gameObject(), msg::ButtonMachineryOpen);
    RunSeconds(6.0f);
    EXPECT_LE(gun->tipList.size(), 8u);
    EXPECT_LE(gun->tweenerList.size(), 8u);
    EXPECT_LE(gun->pendingReleases(), 4);
}

class GunTrackTest : public GunsTest {
protected:
    game::GunTrackMachinery* MakeTrack(float interval, float alert) {
        const glm::vec3 at = Ball()->transform()->position() + glm::vec3(3, 0, 0);
        engine::GameObject* go = Node("GunTrack", nullptr, at);
        Node("TriggerProxy", go->transform());
        auto* gun = go->AddComponent<game::GunTrackMachinery>();
        engine::GameObject* muzzle = Node("Muzzle", go->transform());
        muzzle->transform()->SetRotation(engine::QuatFromEuler({0, 0, 90}));  // up = -x, towards the ball
        gun->firePoint = muzzle->transform();
        gun->bulletTemplate = BulletTemplate();
        gun->bulletIsInfinite = true;
        gun->intervalTime = interval;
        gun->alertDuration = alert;
        gun->speed = 10.0f;
        gun->lifeTime = 5.0f;
        InitAndActivate(gun);
        return gun;
    }
};

// Volleys faster than the warning overlap their pending releases; a reset stops them all, so no
// old bullet flies after it.
TEST_F(GunTrackTest, AResetStopsEveryOverlappingWarning) {
    auto* gun = MakeTrack(0.2f, 1.0f);
    engine::SendMessage(gun->gameObject(), msg::ButtonMachineryOpen);
    RunSeconds(0.7f);
    EXPECT_GE(gun->pendingAlerts(), 3);
    gun->ResetAsync();
    EXPECT_EQ(gun->pendingAlerts(), 0);
    EXPECT_FALSE(gun->waitAlert);
    EXPECT_FALSE(gun->isTrack);
    const glm::vec3 before = Ball()->transform()->position();
    RunSeconds(1.5f);
    EXPECT_NEAR(glm::length(Ball()->transform()->position() - before), 0.0f, 0.05f);
}

TEST_F(GunTrackTest, ATurretShotPushesTheBallAfterItsWarning) {
    auto* gun = MakeTrack(5.0f, 0.5f);
    engine::SendMessage(gun->gameObject(), msg::ButtonMachineryOpen);
    RunSeconds(0.3f);
    EXPECT_TRUE(gun->waitAlert);
    EXPECT_NEAR(glm::length(Ball()->gameObject()->GetComponent<engine::Rigidbody>()->velocity()), 0.0f,
                0.05f);
    RunSeconds(0.8f);
    EXPECT_LT(Ball()->gameObject()->GetComponent<engine::Rigidbody>()->velocity().x, -1.0f);
}

}  // namespace
