/*
 * Checks that an animated local position given to a kinematic body goes to the physics body first
 * and shows on its transform only after a physics step, while an object without a body takes it at
 * once.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimationTargets.h"
#include "engine/app/EngineSystems.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

class AnimatedPoseTest : public ::testing::Test {
protected:
    void SetUp() override { World::Get().Reset(); }
    void TearDown() override {
        World::Get().Reset();
        PhysicsWorld::Get().Reset();
    }
};

TEST_F(AnimatedPoseTest, KinematicBodiesMoveThroughPhysicsOthersDirectly) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform()->SetPosition({10, 0, 0});
    GameObject* board = GameObject::Create("board", parent->transform());
    board->AddComponent<BoxCollider>();
    auto* body = board->AddComponent<Rigidbody>();
    body->isKinematic = true;
    GameObject* plain = GameObject::Create("plain", parent->transform());

    glm::vec3 local(1, 2, 3);
    AnimatedPose pose;
    // The pose keeps a pointer, so the local vector has to outlive both writes below.
    pose.localPosition = &local;
    WriteAnimatedPoseThroughPhysics(*board->transform(), pose);
    WriteAnimatedPoseThroughPhysics(*plain->transform(), pose);

    EXPECT_EQ(plain->transform()->localPosition(), local);
    EXPECT_EQ(board->transform()->localPosition(), glm::vec3(0.0f));  // not teleported
    // The parent stands at x = 10 with no rotation or scale, so local (1, 2, 3) becomes world (11,
    // 2, 3).
    EXPECT_EQ(body->position(), glm::vec3(11, 2, 3));                 // a kinematic move, in world space
    PhysicsWorld::Get().Step(0.02f);
    EXPECT_NEAR(board->transform()->position().x, 11.0f, 1e-4f);
}

}  // namespace
