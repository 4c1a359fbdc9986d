/*
 * Checks that Instantiate copies a whole tree, and that placement and Euler angles survive
 * reparenting and conversion. The copying test fills Recorder fields with references into and out
 * of the tree, then reads them back from the copy and compares the hook calls in the shared
 * Calls() list. The fixture resets the world and that list first, so earlier tests leave nothing
 * behind.
 */
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "tests/engine/scene/SceneTestComponents.h"

using namespace engine;
using scenetest::Calls;
using scenetest::Recorder;

namespace {

class Instancing : public ::testing::Test {
protected:
    void SetUp() override {
        World::Get().Reset();
        Calls().clear();
    }
    void TearDown() override { World::Get().Reset(); }
};

TEST_F(Instancing, CopiesFieldsAndRepointsReferencesInsideTheTree) {
    GameObject* outside = GameObject::Create("outside");
    GameObject* root = GameObject::Create("root");
    GameObject* door = GameObject::Create("door", root->transform());
    door->transform()->SetLocalPosition({1, 2, 3});
    auto* r = root->AddComponent<Recorder>();
    r->counter = 7;
    r->target = door;
    auto* dr = door->AddComponent<Recorder>();
    r->peer = dr;
    // One reference inside the tree and one outside it, to tell repointed elements from kept ones.
    r->points = {Ref<Transform>(door->transform()), Ref<Transform>(outside->transform())};
    dr->SetEnabled(false);
    // Drops the originals' own Awake, OnEnable and OnDisable, leaving only what the copy causes.
    Calls().clear();

    GameObject* copy = Instantiate(root);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "root(Clone)");
    auto* cr = copy->GetComponent<Recorder>();
    GameObject* copyDoor = copy->transform()->Find("door")->gameObject();
    EXPECT_EQ(cr->counter, 7);
    EXPECT_EQ(cr->target.Get(), copyDoor);
    EXPECT_EQ(cr->peer.Get(), copyDoor->GetComponent<Recorder>());
    EXPECT_EQ(cr->points[0].Get(), copyDoor->transform());
    EXPECT_EQ(cr->points[1].Get(), outside->transform());  // outside the tree: unchanged
    EXPECT_FALSE(copyDoor->GetComponent<Recorder>()->enabled());
    EXPECT_EQ(copyDoor->transform()->localPosition(), glm::vec3(1, 2, 3));
    // The copy woke: Awake for both, OnEnable only for the enabled one.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Awake"}));
}

TEST_F(Instancing, ReparentKeepsWorldPlacementWhenAsked) {
    GameObject* a = GameObject::Create("a");
    a->transform()->SetPosition({10, 0, 0});
    a->transform()->SetEulerAngles({0, 90, 0});
    GameObject* b = GameObject::Create("b");
    b->transform()->SetPosition({11, 0, 0});
    b->transform()->SetParent(a->transform(), true);
    EXPECT_NEAR(b->transform()->position().x, 11.0f, 1e-5f);
    // Turned 90° about Y, the parent's forward (+Z) points along world +X.
    EXPECT_NEAR(b->transform()->localPosition().z, 1.0f, 1e-5f);
    glm::vec3 e = b->transform()->localEulerAngles();
    // b keeps its unturned world rotation under a parent turned 90°, so its local turn is -90°,
    // read back as 270°.
    EXPECT_NEAR(e.y, 270.0f, 1e-3f);
    // Without keeping the world placement, the local position (0, 0, 1) becomes the world
    // position, so z goes from 0 to 1.
    b->transform()->SetParent(nullptr, false);
    EXPECT_NEAR(b->transform()->position().z, 1.0f, 1e-5f);
}

TEST(Euler, RoundTripsInZeroTo360) {
    const glm::vec3 cases[] = {{0, 0, 0}, {30, 45, 60}, {0, 270, 0}, {350, 10, 180}, {-30, 0, 0}};
    for (glm::vec3 e : cases) {
        glm::quat q = QuatFromEuler(e);
        glm::vec3 back = EulerFromQuat(q);
        glm::quat q2 = QuatFromEuler(back);
        // The rotations are compared, not the angles, since different angles can give one
        // rotation. q and -q are also the same rotation, hence the absolute value.
        EXPECT_NEAR(std::abs(glm::dot(q, q2)), 1.0f, 1e-5f);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
    }
    EXPECT_NEAR(EulerFromQuat(QuatFromEuler({-30, 0, 0})).x, 330.0f, 1e-3f);
}

}  // namespace
