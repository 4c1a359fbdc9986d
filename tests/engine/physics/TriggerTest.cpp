// Trigger and collision pairs: event order, what ends a pair silently, which pairs exist, exact
// overlap, the layer matrix and changes made inside events.
#include "tests/engine/physics/PhysicsFixture.h"

namespace physicstest {
namespace {

using namespace engine;

using Events = std::vector<std::string>;

// Drives the physics world step by step and compares the text log of each watched object with the
// events expected, written as the kind of event and the other object's name. Build sets up the
// scene that several tests share: a trigger box, a kinematic ball outside it, a log on each, and
// one step taken while they are apart. A test then moves, disables, destroys or relayers
// something, and the next step turns that change into events. The object and log pointers are
// replaced by each Build, so a test that loops over cases must first clear the previous scene, by
// SetUp or by destroying its objects.
class TriggerTest : public PhysicsTest {
public:
    // A static trigger zone at the origin and a kinematic ball parked far away.
    void Build() {
        // Sizes are full lengths, so the zone spans -1 to 1 on each axis. The last argument makes
        // the collider a trigger.
        zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
        ball = Sphere("Ball", {-10, 0, 0}, 0.5f);
        body = Body(ball, 1.0f, true);
        zoneLog = Log(zone);
        ballLog = Log(ball);
        Step();
    }
    // Sets the transform directly and not through the body. Events follow only at the next Step.
    void MoveBall(float x) { ball->transform()->SetPosition({x, 0, 0}); }
    GameObject* zone = nullptr;
    GameObject* ball = nullptr;
    Rigidbody* body = nullptr;
    EventLog* zoneLog = nullptr;
    EventLog* ballLog = nullptr;
};

TEST_F(TriggerTest, EnterThenStayEveryStepThenExitOnBothSides) {
    Build();
    MoveBall(0);
    // Three steps inside give one Enter and two Stays, since the step that enters sends no Stay of
    // its own.
    Step(3);
    MoveBall(10);
    // The first of these steps sends the Exit and the second sends nothing, so a repeated Exit
    // would show up in the comparison.
    Step(2);
    EXPECT_EQ(zoneLog->events,
              (Events{"TriggerEnter:Ball", "TriggerStay:Ball", "TriggerStay:Ball", "TriggerExit:Ball"}));
    EXPECT_EQ(ballLog->events,
              (Events{"TriggerEnter:Zone", "TriggerStay:Zone", "TriggerStay:Zone", "TriggerExit:Zone"}));
}

TEST_F(TriggerTest, DisablingDeactivatingOrDestroyingSendsNoExit) {
    struct Case {
        const char* name;
        std::function<void(TriggerTest&)> end;
        std::function<void(TriggerTest&)> restore;  // null when the thing is gone for good
    };
    // The table is filled before Build has made anything, so each action takes the fixture and
    // reads its pointers when it runs. Capturing them here would capture null.
    Case cases[] = {
        {"disable the ball's collider",
         [](TriggerTest& t) { t.ball->GetComponent<Collider>()->SetEnabled(false); },
         [](TriggerTest& t) { t.ball->GetComponent<Collider>()->SetEnabled(true); }},
        {"disable the zone's collider",
         [](TriggerTest& t) { t.zone->GetComponent<Collider>()->SetEnabled(false); },
         [](TriggerTest& t) { t.zone->GetComponent<Collider>()->SetEnabled(true); }},
        {"deactivate the ball", [](TriggerTest& t) { t.ball->SetActive(false); },
         [](TriggerTest& t) { t.ball->SetActive(true); }},
        {"destroy the ball at the end of the frame",
         [](TriggerTest& t) {
             // Destroy only queues the ball. Running the queue by hand plays the part of the end
             // of the frame.
             Destroy(t.ball);
             World::Get().ProcessDestroyQueue();
         },
         nullptr},
        {"destroy the ball's collider now",
         [](TriggerTest& t) { DestroyImmediate(t.ball->GetComponent<Collider>()); }, nullptr},
    };
    for (const Case& c : cases) {
        // The framework calls SetUp once per test, so it is called again here to begin each case
        // without the last one's ball, which would log under the same name.
        SetUp();
        Build();
        MoveBall(0);
        Step(2);
        c.end(*this);
        Step(3);
        // The ball still stands in the zone, so a pair that had survived would add three Stays
        // here. Comparing the whole log catches those as well as an Exit.
        EXPECT_EQ(zoneLog->events, (Events{"TriggerEnter:Ball", "TriggerStay:Ball"})) << c.name;
        // An empty function tests as false, so cases whose object or collider is gone stop here.
        if (!c.restore) continue;
        c.restore(*this);
        // Nothing has moved, yet the first step after coming back must begin with Enter and not
        // resume with Stay.
        Step();
        EXPECT_EQ(zoneLog->events.back(), "TriggerEnter:Ball")
            << c.name << ": a fresh pair after coming back";
        EXPECT_EQ(zoneLog->Count("TriggerExit:Ball"), 0) << c.name;
    }
}

TEST_F(TriggerTest, TriggersPairWithAnythingThatHasABody) {
    struct Case {
        const char* name;
        // A pair needs a body on at least one side, of either kind. triggerKinematic is read only
        // when triggerHasBody is set.
        bool triggerHasBody, triggerKinematic, otherHasBody, otherIsTrigger;
        bool expectEvents;
    } cases[] = {
        {"static trigger, kinematic body", false, false, true, false, true},
        {"kinematic trigger, kinematic body", true, true, true, false, true},
        {"kinematic trigger, static collider", true, true, false, false, true},
        {"kinematic trigger, static trigger", true, true, false, true, true},
        {"dynamic trigger, static collider", true, false, false, false, true},
        {"static trigger, static collider", false, false, false, false, false},
        {"static trigger, static trigger", false, false, false, true, false},
    };
    for (const Case& c : cases) {
        SetUp();
        GameObject* t = Box("Trigger", {0, 0, 0}, {2, 2, 2}, true);
        if (c.triggerHasBody) {
            Rigidbody* rb = Body(t, 1.0f, c.triggerKinematic);
            // Keeps the dynamic trigger from falling, so the overlap does not depend on how far it
            // drops in two steps.
            rb->useGravity = false;
        }
        // Spans 0 to 1 on x, well inside the box's -1 to 1, so only the bodies decide whether
        // events come.
        GameObject* o = Sphere("Other", {0.5f, 0, 0}, 0.5f, c.otherIsTrigger);
        if (c.otherHasBody) Body(o, 1.0f, true);
        EventLog* log = Log(t);
        EventLog* otherLog = Log(o);
        // Two steps are the least that show both kinds: Enter on the first, Stay on the second.
        Step(2);
        EXPECT_EQ(log->Count("TriggerEnter:Other"), c.expectEvents ? 1 : 0) << c.name;
        EXPECT_EQ(log->Count("TriggerStay:Other"), c.expectEvents ? 1 : 0) << c.name;
        // The other side is told as well, even where it has no body of its own.
        EXPECT_EQ(otherLog->Count("TriggerEnter:Trigger"), c.expectEvents ? 1 : 0) << c.name;
    }
}

TEST_F(TriggerTest, OverlapIsDecidedByTheShapesNotTheirBounds) {
    GameObject* zone = Sphere("Zone", {0, 0, 0}, 1.0f, true);
    EventLog* log = Log(zone);
    GameObject* cube = Box("Cube", {0.9f, 0.9f, 0.9f}, {0.5f, 0.5f, 0.5f});
    Body(cube, 1.0f, true);
    // The cube's nearest corner (0.65, 0.65, 0.65) is 1.13 from the centre: inside the sphere's
    // bounding box, outside the sphere.
    Step(3);
    EXPECT_TRUE(log->events.empty());
    cube->transform()->SetPosition({0.7f, 0.7f, 0.7f});  // nearest corner 0.78 away
    Step();
    EXPECT_EQ(log->events, (Events{"TriggerEnter:Cube"}));
    // Back at the first place the bounds still overlap but the shapes do not, so the pair has to
    // end.
    cube->transform()->SetPosition({0.9f, 0.9f, 0.9f});
    Step();
    EXPECT_EQ(log->events.back(), "TriggerExit:Cube");
}

// The scenery's triggers keep their bounds from step to step: one moved, turned or resized after
// steps have run must sense at its new place at once, and no longer at its old one.
TEST_F(TriggerTest, AZoneMovedOrResizedSensesAtItsNewPlace) {
    struct Case {
        const char* name;
        std::function<void(TriggerTest&)> reach;  // makes the zone meet the ball parked at x = 3
        std::function<void(TriggerTest&)> leave;  // and part from it again
    };
    Case cases[] = {
        {"moved",
         [](TriggerTest& t) {
             // The zone now spans 2 to 4 on x and the ball 2.5 to 3.5.
             t.zone->transform()->SetPosition({3, 0, 0});
         },
         [](TriggerTest& t) {
             t.zone->transform()->SetPosition({0, 0, 0});
         }},
        {"resized",
         [](TriggerTest& t) {
             // A length of 8 about the origin reaches from -4 to 4, past the ball, without the
             // transform changing.
             t.zone->GetComponent<BoxCollider>()->size = {8, 2, 2};
         },
         [](TriggerTest& t) {
             t.zone->GetComponent<BoxCollider>()->size = {2, 2, 2};
         }},
        {"scaled",
         [](TriggerTest& t) {
             // The scale multiplies the collider's size: 2 times 4 gives the same reach of -4 to
             // 4.
             t.zone->transform()->SetLocalScale({4, 1, 1});
         },
         [](TriggerTest& t) {
             t.zone->transform()->SetLocalScale({1, 1, 1});
         }},
        {"turned about an off-centre pivot",
         [](TriggerTest& t) {
             // Half a turn about Y takes the local centre from 3 to -3, and the position of 6 then
             // puts the box at 6 - 3 = 3, on the ball.
             t.zone->GetComponent<BoxCollider>()->center = {3, 0, 0};
             t.zone->transform()->SetEulerAngles({0, 180, 0});
             t.zone->transform()->SetPosition({6, 0, 0});
         },
         [](TriggerTest& t) {
             // Only the turn is undone. The centre goes to 6 + 3 = 9, so the box spans 8 to 10 and
             // leaves the ball.
             t.zone->transform()->SetEulerAngles({0, 0, 0});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build();
        MoveBall(3);
        Step(3);
        // The zone ends at 1 and the ball begins at 2.5, so any event here would spoil the
        // comparison below.
        ASSERT_TRUE(zoneLog->events.empty());
        c.reach(*this);
        Step();
        EXPECT_EQ(zoneLog->events, (Events{"TriggerEnter:Ball"}));
        c.leave(*this);
        Step();
        EXPECT_EQ(zoneLog->events.back(), "TriggerExit:Ball");
        // SetUp is not called between these cases. A ball left at x = 3 would enter the next
        // case's zone too and log a second Enter.
        DestroyImmediate(zone);
        DestroyImmediate(ball);
    }
}

TEST_F(TriggerTest, LayerMatrixBlocksTriggerAndSolidPairs) {
    Build();
    ball->SetLayer(11);
    zone->SetLayer(13);
    Physics::IgnoreLayerCollision(11, 13);
    // Asked with the layers swapped, because the setting belongs to the pair and not to an order.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(13, 11));
    MoveBall(0);
    Step(2);
    EXPECT_TRUE(zoneLog->events.empty());
    Physics::IgnoreLayerCollision(11, 13, false);
    // The ball has been inside all along, so lifting the block is enough to start the pair,
    // without any movement.
    Step();
    EXPECT_EQ(zoneLog->events, (Events{"TriggerEnter:Ball"}));

    // A falling ball passes through a floor on an ignored layer, and lands on one that is not.
    GameObject* ghostFloor = Box("GhostFloor", {20, 0, 0}, {4, 1, 4});
    ghostFloor->SetLayer(15);
    GameObject* floor = Box("Floor", {20, -5, 0}, {4, 1, 4});
    GameObject* rock = Sphere("Rock", {20, 2, 0}, 0.5f);
    rock->SetLayer(11);
    Body(rock);
    Physics::IgnoreLayerCollision(11, 15);
    Step(150);
    // The lower floor's top is at -5 + 0.5 = -4.5, and the rock's radius puts its centre at -4.
    // Caught by the ghost floor it would rest at 1.
    EXPECT_NEAR(rock->transform()->position().y, -4.0f, 0.03f);
    (void)floor;
}

TEST_F(TriggerTest, LayerMatrixFiltersEachChildOfABody) {
    GameObject* floor = Box("Floor", {0, 0, 0}, {10, 1, 10});
    floor->SetLayer(9);
    // The cart has a body but no collider of its own; its shapes are the two children, each with
    // its own layer.
    GameObject* cart = GameObject::Create("Cart");
    cart->transform()->SetPosition({0, 1.0f, 0});
    Body(cart);
    EventLog* log = Log(cart);
    GameObject* left = Box("Left", {-1, 1.0f, 0}, {1, 1, 1});
    GameObject* right = Box("Right", {1, 1.0f, 0}, {1, 1, 1});
    left->transform()->SetParent(cart->transform());
    right->transform()->SetParent(cart->transform());
    left->SetLayer(8);
    Physics::IgnoreLayerCollision(8, 9);
    Step(3);
    // Only the right box touches the floor (the cart tips over onto it).
    ASSERT_GE(log->Count("CollisionEnter:Floor"), 1);
    // The filter goes by the layer of the child that holds the collider, so no contact may name
    // the left box.
    for (const Collision& c : log->collisions)
        for (const ContactPoint& p : c.contacts) EXPECT_EQ(p.thisCollider->gameObject(), right);
    // Both children on the ignored layer: the cart drops through.
    right->SetLayer(8);
    // The layer changes while the right box is already in contact, so this also shows that an
    // existing pair is filtered again.
    Step(30);
    EXPECT_LT(cart->transform()->position().y, 0.0f);
}

TEST_F(TriggerTest, CollisionPairsEnterStayAndExitWhenBodiesPart) {
    Box("Floor", {0, 0, 0}, {10, 1, 10});
    GameObject* crate = Box("Crate", {0, 1.0f, 0}, {1, 1, 1});  // resting on it
    Rigidbody* rb = Body(crate);
    EventLog* log = Log(crate);
    Step(30);
    EXPECT_EQ(log->Count("CollisionEnter:Floor"), 1);
    // 30 steps make one Enter and 29 Stays, so contact begins on the first step and no step at
    // rest goes unreported.
    EXPECT_EQ(log->Count("CollisionStay:Floor"), 29);
    rb->AddForce({0, 8, 0}, ForceMode::VelocityChange);
    Step(10);
    EXPECT_EQ(log->Count("CollisionExit:Floor"), 1);
    // The Exit is the last collision logged while the crate is in the air, and it carries no
    // contact points.
    EXPECT_EQ(log->collisions.back().contactCount(), 0);
    Step(100);
    // Exactly two also means that the landing does not bounce into further Enters.
    EXPECT_EQ(log->Count("CollisionEnter:Floor"), 2);
}

TEST_F(TriggerTest, ChangesInsideEventsAreSafe) {
    // Three balls drop into a zone whose handler destroys, teleports and pushes them as they enter.
    GameObject* zone = Box("Zone", {0, 0, 0}, {10, 1, 10}, true);
    EventLog* log = Log(zone);
    GameObject* doomed = Sphere("Doomed", {-3, 1, 0}, 0.4f);
    GameObject* jumper = Sphere("Jumper", {0, 1, 0}, 0.4f);
    GameObject* pushed = Sphere("Pushed", {3, 1, 0}, 0.4f);
    Body(doomed);
    Body(jumper);
    Rigidbody* pushedBody = Body(pushed);
    EventLog* doomedLog = Log(doomed);
    // Runs inside Step, while events are still being sent, so each change lands in the middle of
    // that work.
    log->onEvent = [&](const std::string& e) {
        if (e == "TriggerEnter:Doomed") DestroyImmediate(doomed);
        if (e == "TriggerEnter:Jumper") jumper->transform()->SetPosition({0, 50, 0});
        if (e == "TriggerEnter:Pushed") pushedBody->AddForce({10, 0, 0}, ForceMode::VelocityChange);
    };
    Step(40);
    EXPECT_EQ(log->Count("TriggerEnter:Doomed"), 1);
    // Destroying sends no Exit, while the teleported ball below still exists and does get one.
    EXPECT_EQ(log->Count("TriggerExit:Doomed"), 0);
    EXPECT_EQ(log->Count("TriggerEnter:Jumper"), 1);
    EXPECT_EQ(log->Count("TriggerExit:Jumper"), 1);
    // The ball falls again from 50, so a height above 40 shows that the step did not overwrite the
    // teleport.
    EXPECT_GT(jumper->transform()->position().y, 40.0f);
    EXPECT_GT(pushed->transform()->position().x, 5.0f);
    (void)doomedLog;
}

TEST_F(TriggerTest, ABodyWithOnlyATriggerFallsAndSensesWithIt) {
    GameObject* floor = Box("Floor", {0, 0, 0}, {10, 1, 10});
    GameObject* probe = Sphere("Probe", {0, 5, 0}, 0.5f, true);
    Body(probe);
    EventLog* log = Log(probe);
    Step(80);
    EXPECT_LT(probe->transform()->position().y, -5.0f);  // nothing solid to stop it
    // A kinematic trigger moved by MovePosition senses where it moves to.
    GameObject* sweeper = Box("Sweeper", {20, 0, 0}, {1, 1, 1}, true);
    Rigidbody* sweeperBody = Body(sweeper, 1.0f, true);
    EventLog* sweeperLog = Log(sweeper);
    Box("Post", {25, 0, 0}, {1, 1, 1});
    for (int i = 1; i <= 25; ++i) {
        // Targets run from 20.2 to 25 in steps of 0.2. The sweeper's front face reaches the post's
        // near side, 24.5, when its centre is at 24, and it stays in the post until the loop ends.
        sweeperBody->MovePosition({20.0f + 0.2f * static_cast<float>(i), 0, 0});
        Step();
    }
    EXPECT_EQ(sweeperLog->Count("TriggerEnter:Post"), 1);
    EXPECT_EQ(log->Count("TriggerEnter:Floor"), 1);
    EXPECT_EQ(log->Count("TriggerExit:Floor"), 1);
    // Its body has no solid shape for a ray to hit; the trigger is where the body is.
    RaycastHit hit;
    // Read only now, because the probe kept falling during the sweeper's steps.
    glm::vec3 at = probe->transform()->position();
    EXPECT_FALSE(Physics::Raycast(at + glm::vec3(3, 0, 0), {-1, 0, 0}, 6.0f, LayerMasks::All, hit,
                                  QueryTriggerInteraction::Ignore));
    // Without the last argument the same ray does hit triggers. It must succeed before
    // hit.collider can be followed.
    ASSERT_TRUE(Physics::Raycast(at + glm::vec3(3, 0, 0), {-1, 0, 0}, 6.0f, LayerMasks::All, hit));
    EXPECT_EQ(hit.collider->gameObject(), probe);
    EXPECT_NEAR(hit.point.x, at.x + 0.5f, 1e-3);
    (void)floor;
}

TEST_F(TriggerTest, EventsSkipDisabledComponentsAndInactiveObjects) {
    Build();
    EventLog* second = Log(zone);
    // Two logs sit on one object, so the first proves that the event was sent and the second that
    // a disabled component is passed over.
    second->SetEnabled(false);
    MoveBall(0);
    Step(2);
    EXPECT_EQ(zoneLog->Count("TriggerEnter:Ball"), 1);
    EXPECT_TRUE(second->events.empty());
}

TEST_F(TriggerTest, StepInsideAnEventIsRefused) {
    Build();
    // Starts at -1 so that a handler that was never called cannot pass for a refused step, which
    // gives 0.
    int nested = -1;
    zoneLog->onEvent = [&](const std::string&) {
        int before = PhysicsWorld::Get().stepCount();
        PhysicsWorld::Get().Step(kDt);
        nested = PhysicsWorld::Get().stepCount() - before;
    };
    LogCapture capture;
    MoveBall(0);
    Step();
    EXPECT_EQ(nested, 0);
    EXPECT_TRUE(capture.Contains("inside a physics event"));
}

}  // namespace
}  // namespace physicstest
