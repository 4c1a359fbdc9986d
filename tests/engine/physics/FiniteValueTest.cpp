// A non-finite value written into a body (through its transform or its velocity, force and move
// calls) is refused with one log line naming the object, and the world goes on unpoisoned.
#include <cmath>
#include <functional>
#include <limits>

#include "tests/engine/physics/PhysicsFixture.h"

namespace physicstest {
namespace {

using namespace engine;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

struct PoisonCase {
    const char* name;
    std::function<void(GameObject* ball, Rigidbody* rb)> write;
};

TEST_F(PhysicsTest, ANonFiniteValueWrittenIntoABodyIsRefusedWithOneLineNamingIt) {
    const PoisonCase cases[] = {
        {"position", [](GameObject* b, Rigidbody*) { b->transform()->SetPosition({kNaN, 3, 0}); }},
        {"rotation", [](GameObject* b, Rigidbody*) { b->transform()->SetRotation(glm::quat(kNaN, 0, 0, 0)); }},
        {"scale", [](GameObject* b, Rigidbody*) { b->transform()->SetLocalScale({1, kNaN, 1}); }},
        {"velocity", [](GameObject*, Rigidbody* rb) { rb->SetVelocity({0, kNaN, 0}); }},
        {"angular velocity", [](GameObject*, Rigidbody* rb) { rb->SetAngularVelocity({kInf, 0, 0}); }},
        {"force", [](GameObject*, Rigidbody* rb) { rb->AddForce({kNaN, 0, 0}); }},
        {"impulse", [](GameObject*, Rigidbody* rb) { rb->AddForce({0, -kInf, 0}, ForceMode::Impulse); }},
        {"torque", [](GameObject*, Rigidbody* rb) { rb->AddTorque({0, kNaN, 0}); }},
        {"force position", [](GameObject*, Rigidbody* rb) { rb->AddForceAtPosition({1, 0, 0}, {kNaN, 0, 0}); }},
        {"move position", [](GameObject*, Rigidbody* rb) { rb->MovePosition({0, kNaN, 0}); }},
        {"move rotation", [](GameObject*, Rigidbody* rb) { rb->MoveRotation(glm::quat(1, kNaN, 0, 0)); }},
    };
    for (const PoisonCase& c : cases) {
        SCOPED_TRACE(c.name);
        World::Get().Reset();
        PhysicsWorld::Get().Reset();
        Box("Floor", {0, 0, 0}, {10, 1, 10});
        GameObject* ball = Sphere("Ball", {0, 3, 0}, 0.5f);
        Rigidbody* rb = Body(ball);
        GameObject* witness = Sphere("Witness", {0.8f, 4, 0}, 0.5f);  // lands on the ball
        Body(witness);
        Step(5);

        LogCapture log;
        c.write(ball, rb);
        Step(100);
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_EQ(log.Count(LogLevel::Error, "'Ball'"), 1u);
        EXPECT_EQ(log.Count(LogLevel::Error, "non-finite"), 1u);
        for (GameObject* o : {ball, witness}) {
            EXPECT_TRUE(Finite(o->transform()->position())) << o->name();
            EXPECT_TRUE(Finite(o->GetComponent<Rigidbody>()->velocity())) << o->name();
        }
        // The world still simulates: the ball rests on the floor.
        EXPECT_NEAR(ball->transform()->position().y, 1.0f, 0.05f);
    }
}

}  // namespace
}  // namespace physicstest
