// Physics events reach the components that answer them: a class that answers only some events
// keeps getting those after the others were first offered to it, and components that answer
// none (the colliders and bodies themselves, a plain behaviour) neither take nor block them.
#include "tests/engine/physics/PhysicsFixture.h"

#include "engine/scene/TypeBuilder.h"

namespace physicstest {

// Answers collision stays only, and counts them.
class StayCounter final : public engine::Behaviour {
    ENGINE_COMPONENT(StayCounter)
public:
    int stays = 0;
    float lastNormalY = 0;
    void OnCollisionStay(const engine::Collision& c) override {
        ++stays;
        if (c.contactCount() > 0) lastNormalY = c.GetContact(0).normal.y;
    }
};

// Answers nothing.
class Bystander final : public engine::Behaviour {
    ENGINE_COMPONENT(Bystander)
};

TEST_F(PhysicsTest, AClassThatAnswersOnlyStaysGetsEveryStayBesideComponentsThatAnswerNothing) {
    engine::GameObject* floor = Box("Floor", {0, 0, 0}, {10, 1, 10});
    engine::GameObject* crate = Box("Crate", {0, 1.0f, 0}, {1, 1, 1});  // resting on it
    engine::Rigidbody* rb = Body(crate);
    crate->AddComponent<Bystander>();
    auto* crateStays = crate->AddComponent<StayCounter>();
    floor->AddComponent<Bystander>();
    auto* floorStays = floor->AddComponent<StayCounter>();
    EventLog* log = Log(crate);  // after them: still gets the enter the others let pass
    Step(30);
    EXPECT_EQ(log->Count("CollisionEnter:Floor"), 1);
    EXPECT_EQ(crateStays->stays, 29);
    EXPECT_EQ(floorStays->stays, 29);
    EXPECT_NEAR(crateStays->lastNormalY, 1.0f, 1e-3);  // toward the one that receives it
    EXPECT_NEAR(floorStays->lastNormalY, -1.0f, 1e-3);
    // The pair parts and meets again: the stay counters go on as before.
    rb->AddForce({0, 8, 0}, engine::ForceMode::VelocityChange);
    Step(120);
    EXPECT_EQ(log->Count("CollisionExit:Floor"), 1);
    EXPECT_EQ(log->Count("CollisionEnter:Floor"), 2);
    EXPECT_EQ(crateStays->stays, log->Count("CollisionStay:Floor"));
    EXPECT_EQ(floorStays->stays, crateStays->stays);
}

ENGINE_REGISTER(StayCounter, engine::Behaviour) {}
ENGINE_REGISTER(Bystander, engine::Behaviour) {}

}  // namespace physicstest
