// The upright marker turns toward the direction in which its body travels.
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/stage/RemainBallStanding.h"
#include "tests/game/stage/StageTestSupport.h"

using namespace stagetest;

namespace {

// Gives a weightless body a steady sideways velocity and checks that a marker on a separate node,
// tied to it only through referenceRB, ends up with its forward axis along that motion.
class RemainBallStandingTest : public StageFixture {};

TEST_F(RemainBallStandingTest, FacesTheDirectionOfTravel) {
    engine::GameObject* ball = Node("Ball", nullptr, {0, 5, 0});
    auto* body = ball->AddComponent<engine::Rigidbody>();
    // With gravity on, the fall would tilt the velocity downward and the y check would no longer
    // hold.
    body->useGravity = false;
    ball->AddComponent<engine::SphereCollider>();
    auto* face = Node("Face", nullptr)->AddComponent<game::RemainBallStanding>();
    face->referenceRB = body;
    RunFrames(2);
    body->SetVelocity({3, 0, 0});
    RunSeconds(1.0f);
    glm::vec3 forward = face->transform()->forward();
    EXPECT_NEAR(forward.x, 1.0f, 1e-3f);
    EXPECT_NEAR(forward.y, 0.0f, 1e-3f);
}

}  // namespace
