// Ray casts and overlap tests with layer masks, the project settings file, and joints.
#include <algorithm>
#include <cmath>

#include "engine/physics/Joints.h"
#include "tests/engine/physics/PhysicsFixture.h"
#include "tests/support/TestSupport.h"

namespace physicstest {
namespace {

using namespace engine;

TEST_F(PhysicsTest, RaycastFindsTheNearestColliderOnTheMaskedLayers) {
    GameObject* near = Box("Near", {3, 0, 0}, {1, 1, 1});
    GameObject* far = Box("Far", {6, 0, 0}, {1, 1, 1});
    far->SetLayer(8);
    GameObject* sensor = Box("Sensor", {1.5f, 0, 0}, {0.5f, 0.5f, 0.5f}, true);
    sensor->SetLayer(9);
    Step();

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100.0f, LayerMasks::All, hit,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->gameObject(), near);
    EXPECT_NEAR(hit.distance, 2.5f, 1e-4);
    EXPECT_NEAR(hit.point.x, 2.5f, 1e-4);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4);
    EXPECT_EQ(hit.rigidbody(), nullptr);

    // Triggers count when asked (and by default).
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {2, 0, 0}, 100.0f, LayerMasks::All, hit));
    EXPECT_EQ(hit.collider->gameObject(), sensor);

    // Masks: only layer 8; everything but 8 and 9 within a short distance.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100.0f, 1u << 8, hit));
    EXPECT_EQ(hit.collider->gameObject(), far);
    EXPECT_NEAR(hit.distance, 5.5f, 1e-4);
    EXPECT_FALSE(
        Physics::Raycast({0, 0, 0}, {1, 0, 0}, 2.0f, LayerMasks::All, hit, QueryTriggerInteraction::Ignore));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {-1, 0, 0}, 100.0f, LayerMasks::All, hit));

    // A ray starting inside a collider does not hit that collider.
    ASSERT_TRUE(Physics::Raycast({3, 0, 0}, {1, 0, 0}, 100.0f, LayerMasks::All, hit));
    EXPECT_EQ(hit.collider->gameObject(), far);
    Sphere("Round", {20, 20, 0}, 1.0f);
    Step();
    EXPECT_FALSE(Physics::Raycast({20, 20, 0}, {0, 1, 0}, 100.0f, LayerMasks::All, hit)) << hit.distance;

    std::vector<RaycastHit> all;
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 100.0f, LayerMasks::All, all), 3);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider->gameObject(), sensor);
    EXPECT_EQ(all[2].collider->gameObject(), far);

    // A disabled collider is out of queries at once, before any step.
    near->GetComponent<Collider>()->SetEnabled(false);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100.0f, LayerMasks::All, hit,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->gameObject(), far);
}

// Bullet only recomputes the bounds of what is awake: whatever places an object that sleeps
// (scenery, a body sent away and put to sleep in the same frame) must leave the broadphase right.
TEST_F(PhysicsTest, QueriesAndTriggersFindThingsWhereTheyWereLeftAsleep) {
    GameObject* wall = Box("Wall", {0, 0, 0}, {1, 1, 1});
    GameObject* crate = Box("Crate", {0, 0, 5}, {1, 1, 1});
    Rigidbody* rb = Body(crate);
    rb->useGravity = false;
    GameObject* zone = Box("Zone", {20, 0, 5}, {3, 3, 3}, true);
    EventLog* log = Log(zone);
    Step();
    rb->Sleep();
    Step(3);
    ASSERT_TRUE(rb->IsSleeping());

    wall->transform()->SetPosition({10, 0, 0});
    crate->transform()->SetPosition({20, 0, 5});
    rb->Sleep();
    Step();
    EXPECT_TRUE(rb->IsSleeping());
    RaycastHit hit;
    struct Probe {
        glm::vec3 from;
        GameObject* expected;
    };
    for (const Probe& probe : {Probe{{10, 5, 0}, wall}, Probe{{20, 5, 5}, crate}, Probe{{0, 5, 0}, nullptr},
                               Probe{{0, 5, 5}, nullptr}}) {
        bool found = Physics::Raycast(probe.from, {0, -1, 0}, 10.0f, LayerMasks::All, hit,
                                      QueryTriggerInteraction::Ignore);
        EXPECT_EQ(found ? hit.collider->gameObject() : nullptr, probe.expected) << probe.from.x;
    }
    EXPECT_EQ(log->Count("TriggerEnter:Crate"), 1);
    Step(3);
    EXPECT_EQ(log->Count("TriggerStay:Crate"), 3);
}

TEST_F(PhysicsTest, RaycastNamesTheChildColliderOfACompoundBody) {
    GameObject* cart = GameObject::Create("Cart");
    Rigidbody* rb = Body(cart, 1.0f, true);
    GameObject* left = Box("Left", {0, 0, -2}, {1, 1, 1});
    GameObject* right = Box("Right", {0, 0, 2}, {1, 1, 1});
    left->transform()->SetParent(cart->transform());
    right->transform()->SetParent(cart->transform());
    right->SetLayer(8);
    Step();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 2}, {0, -1, 0}, 100.0f, LayerMasks::All, hit));
    EXPECT_EQ(hit.collider->gameObject(), right);
    EXPECT_EQ(hit.rigidbody(), rb);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4);
    EXPECT_FALSE(Physics::Raycast({0, 5, 2}, {0, -1, 0}, 100.0f, ~(1u << 8), hit));
    ASSERT_TRUE(Physics::Raycast({0, 5, -2}, {0, -1, 0}, 100.0f, ~(1u << 8), hit));
    EXPECT_EQ(hit.collider->gameObject(), left);
}

TEST_F(PhysicsTest, OverlapSphereReportsShapesItReallyTouches) {
    GameObject* touching = Box("Touching", {1.2f, 0, 0}, {1, 1, 1});
    Box("CornerOnly", {1.0f, 1.0f, 1.0f}, {0.5f, 0.5f, 0.5f});  // inside the bounds, outside the sphere
    GameObject* ball = Sphere("Ball", {0, -1.2f, 0}, 0.5f);
    Body(ball, 1.0f, true);
    ball->SetLayer(11);
    Step();
    std::vector<Collider*> found;
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.0f, found), 2);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->gameObject(), touching);
    EXPECT_EQ(found[1]->gameObject(), ball);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.0f, found, 1u << 11), 1);
}

TEST_F(PhysicsTest, ProjectSettingsFileSetsLayerNamesTheMatrixAndGravity) {
    testsupport::TempDir dir;
    testsupport::WriteFile(dir / "ProjectSettings.json", R"({
        "layers": {"11": "UserBall", "17": "Bullet", "x": "Bad"},
        "physics": {"gravity": [0, -5, 0],
                    "ignoreLayerCollisions": [["Bullet", "Bullet"], ["UserBall", 13], ["Nowhere", 1]]}
    })");
    LogCapture capture;
    ASSERT_TRUE(Physics::LoadSettings((dir / "ProjectSettings.json").string()));
    LayerSettings& s = LayerSettings::Get();
    EXPECT_EQ(s.NameToLayer("Bullet"), 17);
    EXPECT_EQ(s.LayerName(11), "UserBall");
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(17, 17));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(13, 11));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(11, 17));
    EXPECT_EQ(Physics::gravity(), glm::vec3(0, -5, 0));
    EXPECT_EQ(capture.Count(LogLevel::Error), 2u);  // the bad layer key and the unknown layer name

    // An unreadable file changes nothing.
    EXPECT_FALSE(Physics::LoadSettings((dir / "missing.json").string()));
    testsupport::WriteFile(dir / "broken.json", "{ not json");
    EXPECT_FALSE(Physics::LoadSettings((dir / "broken.json").string()));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(17, 17));

    // The project's own file: the game's layers, everything colliding but bullets with bullets.
    ASSERT_TRUE(Physics::LoadSettings(ROLLWORK_ASSETS_DIR "/ProjectSettings.json"));
    EXPECT_EQ(s.NameToLayer("UserBall"), 11);
    EXPECT_EQ(s.NameToLayer("FreeBall"), 12);
    EXPECT_EQ(s.NameToLayer("Bullet"), 17);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(17, 17));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(11, 17));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(14, 17));
    EXPECT_EQ(Physics::gravity(), glm::vec3(0, -9.81f, 0));
}

TEST_F(PhysicsTest, FixedJointHoldsABodyToAnotherAndToTheWorld) {
    GameObject* anchor = Box("Anchor", {0, 5, 0}, {1, 1, 1});
    Body(anchor, 1.0f, true);
    GameObject* weight = Box("Weight", {0, 3.5f, 0}, {1, 1, 1});
    Body(weight, 1.0f);
    weight->AddComponent<FixedJoint>()->connectedBody = anchor->GetComponent<Rigidbody>();
    GameObject* free = Box("Free", {5, 3.5f, 0}, {1, 1, 1});
    Body(free, 1.0f);
    free->AddComponent<FixedJoint>();  // to the world
    Step(100);
    EXPECT_NEAR(weight->transform()->position().y, 3.5f, 0.02f);
    EXPECT_NEAR(free->transform()->position().y, 3.5f, 0.02f);
    // Connected elsewhere later: it holds to the new body where it is now.
    GameObject* other = Box("Other", {0, 3.5f, 3}, {1, 1, 1});
    Body(other, 1.0f, true);
    Step();
    weight->GetComponent<FixedJoint>()->connectedBody = other->GetComponent<Rigidbody>();
    anchor->transform()->SetPosition({0, 50, 0});
    Step(30);
    EXPECT_NEAR(weight->transform()->position().y, 3.5f, 0.02f);
    // Removed at once, the joint lets go at the next step.
    DestroyImmediate(weight->GetComponent<FixedJoint>());
    Step(30);
    EXPECT_LT(weight->transform()->position().y, 2.0f);
    EXPECT_NEAR(free->transform()->position().y, 3.5f, 0.02f);
}

TEST_F(PhysicsTest, HingeJointSwingsAboutItsAxisWithinItsLimits) {
    float lowest = 0.0f, worstLength = 0.0f;
    auto build = [&](bool limits) {
        SetUp();
        // A rod from the hinge at the origin out along +X, turning about Z.
        GameObject* rod = Box("Rod", {1, 0, 0}, {2, 0.1f, 0.1f});
        Body(rod, 1.0f);
        auto* hinge = rod->AddComponent<HingeJoint>();
        hinge->anchor = {-1, 0, 0};
        hinge->axis = {0, 0, 1};
        hinge->useLimits = limits;
        hinge->limits.min = -45.0f;
        hinge->limits.max = 45.0f;
        lowest = 0.0f;
        worstLength = 0.0f;
        for (int i = 0; i < 150; ++i) {
            Step();
            glm::vec3 p = rod->transform()->position();
            lowest = std::min(lowest, p.y);
            worstLength = std::max(worstLength, std::fabs(glm::length(p) - 1.0f));
            EXPECT_NEAR(p.z, 0.0f, 1e-3);  // in the plane of the swing
        }
        return rod;
    };
    build(false);
    EXPECT_LT(worstLength, 0.02f);  // always one unit from the hinge
    EXPECT_LT(lowest, -0.95f);      // it swung down through the bottom
    GameObject* rod = build(true);
    EXPECT_GT(lowest, -0.75f);
    glm::vec3 p = rod->transform()->position();
    float angle = glm::degrees(std::atan2(-p.y, p.x));
    EXPECT_NEAR(angle, 45.0f, 3.0f);  // stopped at the limit
}

}  // namespace
}  // namespace physicstest
