// A non-finite value written into a body (through its transform or its velocity, force and move
// calls) is refused with one log line naming the object, and the world goes on unpoisoned.
#include <cmath>
#include <limits>

#include "tests/engine/physics/PhysicsFixture.h"

namespace physicstest {
namespace {

using namespace engine;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// One bad component is enough to fail, and isfinite rejects both NaN and the infinities.
bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The ways a bad value reaches a body: its transform, then the body's own calls.
enum class Write {
    Position,
    Rotation,
    Scale,
    Velocity,
    AngularVelocity,
    Force,
    Impulse,
    Torque,
    ForcePosition,
    MovePosition,
    MoveRotation
};

// Makes exactly one bad write per call and leaves the other components finite, so a check that
// looks at a single component or only at NaN would miss some cases: the bad one moves between x, y
// and w, and two cases use infinity.
void Poison(Write write, GameObject* ball, Rigidbody* rb) {
    Transform* t = ball->transform();
    switch (write) {
        case Write::Position:
            t->SetPosition({kNaN, 3, 0});
            break;
        case Write::Rotation:
            // The glm constructor takes w first, so the NaN sits in w here, while MoveRotation
            // below has a valid w and a NaN in x.
            t->SetRotation(glm::quat(kNaN, 0, 0, 0));
            break;
        case Write::Scale:
            t->SetLocalScale({1, kNaN, 1});
            break;
        case Write::Velocity:
            rb->SetVelocity({0, kNaN, 0});
            break;
        case Write::AngularVelocity:
            rb->SetAngularVelocity({kInf, 0, 0});
            break;
        case Write::Force:
            rb->AddForce({kNaN, 0, 0});
            break;
        case Write::Impulse:
            rb->AddForce({0, -kInf, 0}, ForceMode::Impulse);
            break;
        case Write::Torque:
            rb->AddTorque({0, kNaN, 0});
            break;
        case Write::ForcePosition:
            // The force is finite and only the point is bad, so both arguments have to be checked.
            rb->AddForceAtPosition({1, 0, 0}, {kNaN, 0, 0});
            break;
        case Write::MovePosition:
            rb->MovePosition({0, kNaN, 0});
            break;
        case Write::MoveRotation:
            rb->MoveRotation(glm::quat(1, kNaN, 0, 0));
            break;
    }
}

// The name only labels a failure through SCOPED_TRACE; it is not compared with the log text.
struct PoisonCase {
    Write write;
    const char* name;
};

TEST_F(PhysicsTest, ANonFiniteValueWrittenIntoABodyIsRefusedWithOneLineNamingIt) {
    const PoisonCase cases[] = {
        {Write::Position, "position"},
        {Write::Rotation, "rotation"},
        {Write::Scale, "scale"},
        {Write::Velocity, "velocity"},
        {Write::AngularVelocity, "angular velocity"},
        {Write::Force, "force"},
        {Write::Impulse, "impulse"},
        {Write::Torque, "torque"},
        {Write::ForcePosition, "force position"},
        {Write::MovePosition, "move position"},
        {Write::MoveRotation, "move rotation"},
    };
    for (const PoisonCase& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole test, so each case empties both worlds itself; otherwise
        // bodies of earlier cases would still be there.
        World::Get().Reset();
        PhysicsWorld::Get().Reset();
        Box("Floor", {0, 0, 0}, {10, 1, 10});
        GameObject* ball = Sphere("Ball", {0, 3, 0}, 0.5f);
        Rigidbody* rb = Body(ball);
        // The centres are 0.8 apart sideways, less than the radii's sum of 1.0, so the two touch
        // and a bad value in the ball could spread through the contact.
        GameObject* witness = Sphere("Witness", {0.8f, 4, 0}, 0.5f);  // lands on the ball
        Body(witness);
        // After 0.1 s the ball has dropped only about 0.05, so the write meets a body already
        // simulated and still in the air.
        Step(5);

        LogCapture log;
        Poison(c.write, ball, rb);
        Step(100);
        // One error in total, with both texts found once, means a single line carries both and the
        // 100 steps don't repeat it.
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
