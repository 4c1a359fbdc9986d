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

// A handler's changes count for the pairs raised after it in the same step: a floor under three
// crates, where the first crate's stay gives the floor a listener and switches the last crate off.
TEST_F(PhysicsTest, WhatAHandlerChangesCountsForTheRestOfTheSameStep) {
    engine::GameObject* floor = Box("Floor", {0, 0, 0}, {20, 1, 10});
    floor->AddComponent<Bystander>();
    std::vector<engine::GameObject*> crates;
    std::vector<EventLog*> logs;
    for (float x : {-4.0f, 0.0f, 4.0f}) {
        crates.push_back(Box("Crate", {x, 1.0f, 0}, {1, 1, 1}));
        Body(crates.back());
        logs.push_back(Log(crates.back()));
    }
    Step(30);
    StayCounter* added = nullptr;
    logs[0]->onEvent = [&](const std::string& e) {
        if (e != "CollisionStay:Floor" || added) return;
        added = floor->AddComponent<StayCounter>();
        crates[2]->GetComponent<engine::BoxCollider>()->SetEnabled(false);
    };
    for (EventLog* log : logs) log->Clear();
    Step();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->stays, 1);  // the second crate's; the third has left the simulation
    EXPECT_EQ(logs[1]->Count("CollisionStay:Floor"), 1);
    EXPECT_EQ(logs[2]->Count("CollisionStay:Floor"), 0);
    Step();
    EXPECT_EQ(added->stays, 3);
}

ENGINE_REGISTER(StayCounter, engine::Behaviour) {}
ENGINE_REGISTER(Bystander, engine::Behaviour) {}

}  // namespace physicstest
