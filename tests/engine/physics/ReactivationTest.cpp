// A body switched off and on again re-enters the world as a new one would (the world reuses the
// records, Bullet body and sphere of bodies gone before): the same flight to the bit, a sphere of
// another size at its own size, and no allocation once the spares are there.
#include <cstring>
#include <vector>

#include "PhysicsFixture.h"
#include "tests/support/AllocationCounter.h"

namespace physicstest {
namespace {

using engine::GameObject;
using engine::PhysicsWorld;
using engine::Rigidbody;

// A ball thrown at a wall over a floor; its placements over the flight, bounce and roll.
std::vector<float> Flight(GameObject* ball) {
    ball->transform()->SetPosition({0.0f, 1.0f, 0.0f});
    ball->transform()->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    auto* body = ball->GetComponent<Rigidbody>();
    body->SetVelocity({6.0f, 2.0f, 1.0f});
    body->SetAngularVelocity(glm::vec3(0.0f));
    std::vector<float> out;
    for (int i = 0; i < 120; ++i) {
        PhysicsWorld::Get().Step(0.02f);
        glm::vec3 p = ball->transform()->position();
        glm::quat q = ball->transform()->rotation();
        out.insert(out.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
    }
    return out;
}

TEST_F(PhysicsTest, ABodySwitchedOffAndOnFliesExactlyAsANewOne) {
    auto scene = [this] {
        Box("Floor", {0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f});
        Box("Wall", {4.0f, 1.0f, 0.0f}, {1.0f, 4.0f, 6.0f});
    };
    scene();
    GameObject* fresh = Sphere("Ball", {0.0f, 1.0f, 0.0f}, 0.3f);
    Body(fresh, 2.0f)->drag = 0.2f;
    std::vector<float> asNew = Flight(fresh);

    SetUp();
    scene();
    GameObject* pooled = Sphere("Ball", {-8.0f, 3.0f, 0.0f}, 0.3f);
    Body(pooled, 2.0f)->drag = 0.2f;
    Step(10);  // it lives a while elsewhere, then goes out and its records become spares
    pooled->SetActive(false);
    Step(2);
    pooled->SetActive(true);
    std::vector<float> again = Flight(pooled);

    ASSERT_EQ(asNew.size(), again.size());
    EXPECT_EQ(std::memcmp(asNew.data(), again.data(), asNew.size() * sizeof(float)), 0);
    EXPECT_GT(asNew[asNew.size() - 7], 0.5f);  // it did fly (and bounced back from the wall)
}

TEST_F(PhysicsTest, AReusedSphereTakesItsNewSize) {
    Box("Floor", {0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f});
    GameObject* big = Sphere("Big", {0.0f, 2.0f, 0.0f}, 0.5f);
    Body(big);
    Step(5);
    engine::DestroyImmediate(big);
    Step(1);  // its record, with its sphere, is a spare now
    GameObject* small = Sphere("Small", {3.0f, 1.0f, 0.0f}, 0.2f);
    Body(small);
    Step(150);
    EXPECT_NEAR(small->transform()->position().y, 0.2f, 0.02f);  // resting on its own radius
}

TEST_F(PhysicsTest, SwitchingPooledBodiesOffAndOnAllocatesNothing) {
    Box("Floor", {0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f});
    std::vector<GameObject*> bullets;
    for (int i = 0; i < 20; ++i) {
        GameObject* b = Sphere("Bullet", {static_cast<float>(i), 0.5f, 0.0f}, 0.15f);
        Body(b, 0.1f)->useGravity = false;
        bullets.push_back(b);
    }
    auto cycle = [&](int round) {
        // Half the bullets go out, the other half come back: records leave and enter each step.
        for (std::size_t i = 0; i < bullets.size(); ++i)
            bullets[i]->SetActive((static_cast<int>(i) + round) % 2 == 0);
        for (GameObject* b : bullets)
            if (b->activeSelf()) b->GetComponent<Rigidbody>()->SetVelocity({0.0f, 0.0f, 1.0f});
        engine::World::Get().RunUpdate();  // as a frame does: the bodies that came back start
        Step(1);
    };
    for (int round = 0; round < 4; ++round) cycle(round);  // the spares fill
    const long before = testsupport::AllocationCount();
    for (int round = 0; round < 40; ++round) cycle(round);
    EXPECT_EQ(testsupport::AllocationCount() - before, 0);
}

}  // namespace
}  // namespace physicstest
