// World placement read back through parents: the same figures whether or not the world matrix has
// been built yet, world-space writes under a parent that moved since it was last asked, and the
// heading read alone.
#include <gtest/gtest.h>

#include <functional>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

class TransformPlacement : public ::testing::Test {
protected:
    void SetUp() override {
        World::Get().Reset();
        top = GameObject::Create("top")->transform();
        middle = GameObject::Create("middle", top)->transform();
        leaf = GameObject::Create("leaf", middle)->transform();
        top->SetPosition({1, 2, 3});
        top->SetEulerAngles({10, 20, 30});
        top->SetLocalScale({2, 0.5f, 1.5f});
        middle->SetLocalPosition({-4, 0.25f, 7});
        middle->SetLocalEulerAngles({0, 135, 5});
        leaf->SetLocalPosition({0.3f, -0.7f, 1.1f});
    }
    void TearDown() override { World::Get().Reset(); }

public:
    Transform* top = nullptr;
    Transform* middle = nullptr;
    Transform* leaf = nullptr;
};

// A transform just moved answers position() without building its matrix: the figures must be
// those of the matrix built afterwards, to the bit (physics and the camera read them both ways).
TEST_F(TransformPlacement, PositionOfAMovedTransformIsExactlyTheMatrixColumn) {
    for (Transform* t : {top, middle, leaf}) {
        SCOPED_TRACE(t->name());
        t->SetLocalPosition(t->localPosition() + glm::vec3(0.1f, 0.2f, -0.3f));
        glm::vec3 early = leaf->position();
        glm::vec3 built = glm::vec3(leaf->localToWorldMatrix()[3]);
        EXPECT_EQ(early, built);
        EXPECT_EQ(leaf->position(), built);
    }
}

// World-space writes go through the parent's inverse, kept while the parent stays put; any change
// to the parent or to an ancestor of it must be seen by the next write.
TEST_F(TransformPlacement, WorldWritesFollowAParentThatMovedSinceTheLastWrite) {
    struct Case {
        const char* name;
        std::function<void(TransformPlacement&)> change;
    };
    Case cases[] = {
        {"parent moved",
         [](TransformPlacement& t) {
             t.middle->SetLocalPosition({5, 5, 5});
         }},
        {"parent turned",
         [](TransformPlacement& t) {
             t.middle->SetLocalEulerAngles({40, 0, 0});
         }},
        {"parent scaled",
         [](TransformPlacement& t) {
             t.middle->SetLocalScale({3, 3, 0.25f});
         }},
        {"grandparent moved",
         [](TransformPlacement& t) {
             t.top->SetPosition({-9, 1, 4});
         }},
        {"grandparent turned",
         [](TransformPlacement& t) {
             t.top->SetEulerAngles({0, 0, 75});
         }},
        {"parent reparented", [](TransformPlacement& t) { t.middle->SetParent(nullptr, false); }},
    };
    const glm::vec3 target(2.5f, -1.0f, 6.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        leaf->SetPosition(target);
        ASSERT_LT(glm::length(leaf->position() - target), 1e-4f);
        c.change(*this);
        leaf->SetPosition(target);
        EXPECT_LT(glm::length(leaf->position() - target), 1e-4f);
        leaf->SetPositionAndRotation(target + glm::vec3(1, 0, 0), glm::quat(1, 0, 0, 0));
        EXPECT_LT(glm::length(leaf->position() - target - glm::vec3(1, 0, 0)), 1e-4f);
        EXPECT_LT(glm::length(leaf->InverseTransformPoint(leaf->position())), 1e-4f);
        SetUp();
    }
}

TEST(Euler, HeadingAloneIsExactlyTheYOfAllThree) {
    // Plain turns, both ways past the pole of the X angle, and just short of it.
    const glm::vec3 cases[] = {{0, 0, 0},   {30, 45, 60}, {0, 270, 0},      {350, 10, 180},
                               {90, 30, 0}, {-90, 75, 0}, {89.9f, 200, 10}, {-89.99f, 300, 40}};
    for (glm::vec3 e : cases) {
        glm::quat q = QuatFromEuler(e);
        EXPECT_EQ(EulerYFromQuat(q), EulerFromQuat(q).y) << e.x << " " << e.y << " " << e.z;
        // Not normalised, as quaternions built by hand often are not.
        EXPECT_EQ(EulerYFromQuat(q * 3.0f), EulerFromQuat(q * 3.0f).y);
    }
}

}  // namespace
