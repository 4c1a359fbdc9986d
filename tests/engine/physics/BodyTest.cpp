// Bodies under gravity, drag, forces, constraints, kinematic moves, scale and compound shapes.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "tests/engine/physics/PhysicsFixture.h"

namespace physicstest {
namespace {

using namespace engine;

TEST_F(PhysicsTest, FreeFallFollowsGravityAndTheDragFormulaExactly) {
    GameObject* ball = Sphere("Ball", {0, 10, 0}, 0.5f);
    Rigidbody* rb = Body(ball);
    rb->drag = 0.5f;
    // Expected: v <- (v + g dt) / (1 + drag dt), then y <- y + v dt.
    double v = 0.0, y = 10.0;
    for (int i = 0; i < 25; ++i) {
        Step();
        v = (v - 9.81 * kDt) / (1.0 + 0.5 * kDt);
        y += v * kDt;
        ASSERT_NEAR(rb->velocity().y, v, 1e-4) << "step " << i;
        ASSERT_NEAR(ball->transform()->position().y, y, 1e-4) << "step " << i;
    }
    EXPECT_FLOAT_EQ(ball->transform()->position().x, 0.0f);
}

TEST_F(PhysicsTest, DragAndAngularDragDivideEachStep) {
    GameObject* ball = Sphere("Ball", {0, 0, 0}, 0.5f);
    Rigidbody* rb = Body(ball);
    rb->useGravity = false;
    rb->drag = 2.0f;
    rb->angularDrag = 1.0f;
    rb->SetVelocity({5, 0, 0});
    rb->SetAngularVelocity({0, 3, 0});
    Step(10);
    EXPECT_NEAR(rb->velocity().x, 5.0 / std::pow(1.0 + 2.0 * kDt, 10), 1e-4);
    EXPECT_NEAR(rb->angularVelocity().y, 3.0 / std::pow(1.0 + 1.0 * kDt, 10), 1e-4);
    EXPECT_NEAR(rb->velocity().y, 0.0f, 1e-6);
}

TEST_F(PhysicsTest, BallLandsOnTheFloorAndRestsWithUpwardNormals) {
    GameObject* floor = Box("Floor", {0, 0, 0}, {10, 1, 10});
    GameObject* ball = Sphere("Ball", {0, 3, 0}, 0.5f);
    Rigidbody* rb = Body(ball);
    EventLog* ballLog = Log(ball);
    EventLog* floorLog = Log(floor);
    Step(150);
    EXPECT_NEAR(ball->transform()->position().y, 1.0f, 0.02f);
    EXPECT_NEAR(rb->velocity().y, 0.0f, 0.05f);
    ASSERT_EQ(ballLog->Count("CollisionEnter:Floor"), 1);
    EXPECT_EQ(ballLog->events.front(), "CollisionEnter:Floor");
    EXPECT_GT(ballLog->Count("CollisionStay:Floor"), 100);
    EXPECT_EQ(floorLog->Count("CollisionEnter:Ball"), 1);

    const Collision& hit = ballLog->collisions.front();
    EXPECT_EQ(hit.gameObject, floor);
    EXPECT_EQ(hit.rigidbody, nullptr);  // the floor is static
    ASSERT_GT(hit.contactCount(), 0);
    EXPECT_NEAR(hit.GetContact(0).normal.y, 1.0f, 1e-3);  // from the floor toward the ball
    EXPECT_NEAR(hit.GetContact(0).point.y, 0.5f, 0.05f);
    EXPECT_GT(hit.relativeVelocity.y, 5.0f);  // the floor rushes up at the falling ball
    const Collision& seenByFloor = floorLog->collisions.front();
    EXPECT_NEAR(seenByFloor.GetContact(0).normal.y, -1.0f, 1e-3);
    EXPECT_EQ(seenByFloor.rigidbody, rb);
    EXPECT_LT(seenByFloor.relativeVelocity.y, -5.0f);
}

TEST_F(PhysicsTest, ForceModesChangeVelocityAsDocumented) {
    struct Case {
        ForceMode mode;
        float expected;  // dv of a 2 kg body pushed with 4 along x, one step of 0.02 s
    } cases[] = {{ForceMode::Force, 4.0f / 2.0f * kDt},
                 {ForceMode::Acceleration, 4.0f * kDt},
                 {ForceMode::Impulse, 4.0f / 2.0f},
                 {ForceMode::VelocityChange, 4.0f}};
    for (const Case& c : cases) {
        SetUp();
        GameObject* o = Sphere("Body", {0, 0, 0}, 0.5f);
        Rigidbody* rb = Body(o, 2.0f);
        rb->useGravity = false;
        rb->AddForce({4, 0, 0}, c.mode);
        Step();
        EXPECT_NEAR(rb->velocity().x, c.expected, 1e-5) << static_cast<int>(c.mode);
        Step();  // forces do not linger
        EXPECT_NEAR(rb->velocity().x, c.expected, 1e-5) << static_cast<int>(c.mode);
    }
}

TEST_F(PhysicsTest, ForceAtAPositionPushesAndTurns) {
    GameObject* o = Sphere("Body", {0, 0, 0}, 0.5f);
    Rigidbody* rb = Body(o, 1.0f);
    rb->useGravity = false;
    rb->angularDrag = 0.0f;
    // An impulse of 0.1 along +X at 1 above the centre: dv = 0.1, torque (0, 0, -0.1) on inertia 0.1.
    rb->AddForceAtPosition({0.1f, 0, 0}, {0, 1, 0}, ForceMode::Impulse);
    Step();
    EXPECT_NEAR(rb->velocity().x, 0.1f, 1e-5);
    EXPECT_NEAR(rb->angularVelocity().z, -1.0f, 1e-4);
}

TEST_F(PhysicsTest, TorqueTurnsAndFreezeRotationHoldsIt) {
    GameObject* a = Sphere("Free", {0, 0, 0}, 0.5f);
    GameObject* b = Sphere("Frozen", {5, 0, 0}, 0.5f);
    Rigidbody* free = Body(a);
    Rigidbody* frozen = Body(b);
    free->useGravity = frozen->useGravity = false;
    free->angularDrag = frozen->angularDrag = 0.0f;
    frozen->constraints = RigidbodyConstraints::FreezeRotation;
    // A solid ball of 1 kg and radius 0.5 has inertia 0.1: an impulse of 0.1 spins it at 1 rad/s.
    free->AddTorque({0, 0.1f, 0}, ForceMode::Impulse);
    frozen->AddTorque({0, 0.1f, 0}, ForceMode::Impulse);
    Step(5);
    EXPECT_NEAR(free->angularVelocity().y, 1.0f, 1e-4);
    EXPECT_FLOAT_EQ(frozen->angularVelocity().y, 0.0f);
    EXPECT_NEAR(glm::dot(b->transform()->rotation(), glm::quat(1, 0, 0, 0)), 1.0f, 1e-6);
}

TEST_F(PhysicsTest, FreezePositionKeepsAnAxisUnderGravity) {
    GameObject* o = Sphere("Ball", {0, 2, 0}, 0.5f);
    Rigidbody* rb = Body(o);
    rb->constraints = RigidbodyConstraints::FreezePositionY;
    rb->AddForce({1, 0, 0}, ForceMode::VelocityChange);
    Step(20);
    EXPECT_FLOAT_EQ(o->transform()->position().y, 2.0f);
    EXPECT_GT(o->transform()->position().x, 0.3f);
}

// A board moved with MovePosition has the velocity of its move, so friction carries what rests on
// it; the same board teleported by its transform carries nothing.
TEST_F(PhysicsTest, KinematicBoardMovedByMovePositionCarriesWhatRestsOnIt) {
    auto run = [&](bool useMovePosition, float& crateX, float& ballX, float& boardX) {
        SetUp();
        GameObject* board = Box("Board", {0, 0, 0}, {12, 0.2f, 4});
        Rigidbody* boardBody = Body(board, 1.0f, true);
        GameObject* crate = Box("Crate", {-2, 0.6f, 0}, {1, 1, 1});
        Body(crate);
        GameObject* ball = Sphere("Ball", {2, 0.6f, 0}, 0.5f);
        Body(ball);
        Step(30);  // settle
        for (int i = 0; i < 100; ++i) {
            glm::vec3 p(0.02f * static_cast<float>(i + 1), 0, 0);  // 1 unit per second
            if (useMovePosition)
                boardBody->MovePosition(p);
            else
                board->transform()->SetPosition(p);
            Step();
        }
        crateX = crate->transform()->position().x + 2.0f;
        ballX = ball->transform()->position().x - 2.0f;
        boardX = board->transform()->position().x;
    };
    float crateX, ballX, boardX;
    run(true, crateX, ballX, boardX);
    EXPECT_NEAR(boardX, 2.0f, 1e-4);   // the transform follows the move
    EXPECT_NEAR(crateX, 2.0f, 0.15f);  // a crate rides along
    EXPECT_GT(ballX, 0.4f);            // a ball is carried forward while it rolls back on the board
    run(false, crateX, ballX, boardX);
    EXPECT_NEAR(boardX, 2.0f, 1e-4);
    EXPECT_NEAR(crateX, 0.0f, 0.05f);
    EXPECT_NEAR(ballX, 0.0f, 0.05f);
}

TEST_F(PhysicsTest, KinematicSwitchAskedInsideAnEventTakesEffectAfterIt) {
    GameObject* zone = Box("Zone", {0, 0, 0}, {4, 1, 4}, true);
    GameObject* ball = Sphere("Ball", {0, 2, 0}, 0.25f);
    Rigidbody* rb = Body(ball);
    EventLog* log = Log(zone);
    EventLog* ballLog = Log(ball);
    float heldAt = 0.0f;
    log->onEvent = [&](const std::string& e) {
        if (e != "TriggerEnter:Ball") return;
        rb->isKinematic = true;
        rb->SetVelocity({0, 0, 0});
        EXPECT_TRUE(rb->isKinematic);
        EXPECT_TRUE(PhysicsWorld::Get().inEventPass());
        heldAt = ball->transform()->position().y;
    };
    for (int i = 0; i < 200 && heldAt == 0.0f; ++i) Step();
    ASSERT_NE(heldAt, 0.0f);
    // The ball's own side of the same pair was still delivered in that pass.
    EXPECT_EQ(ballLog->Count("TriggerEnter:Zone"), 1);
    Step(20);
    EXPECT_FLOAT_EQ(ball->transform()->position().y, heldAt);
    // A kinematic body still pairs with the trigger.
    EXPECT_EQ(log->Count("TriggerStay:Ball"), 20);
    EXPECT_EQ(log->Count("TriggerExit:Ball"), 0);
    rb->isKinematic = false;
    Step(60);
    EXPECT_LT(ball->transform()->position().y, heldAt - 1.0f);
    EXPECT_EQ(log->Count("TriggerExit:Ball"), 1);
}

TEST_F(PhysicsTest, ZeroScaleKeepsAColliderOutUntilItIsNonZero) {
    GameObject* floor = Box("Floor", {0, 0, 0}, {10, 1, 10});
    floor->transform()->SetLocalScale({1, 0, 1});
    GameObject* ball = Sphere("Ball", {0, 1.5f, 0}, 0.5f);
    Body(ball);
    Step(25);
    EXPECT_LT(ball->transform()->position().y, 0.45f);  // through where even a flat floor would be
    glm::vec3 mn, mx;
    floor->GetComponent<BoxCollider>()->GetBounds(mn, mx);
    EXPECT_EQ(mn, mx);

    // A body whose only collider has zero scale still simulates, and comes back when scaled up.
    GameObject* dot = Sphere("Dot", {20, 5, 0}, 0.5f);
    dot->transform()->SetLocalScale({0, 0, 0});
    Rigidbody* dotBody = Body(dot);
    Step(5);
    EXPECT_LT(dot->transform()->position().y, 5.0f);
    dotBody->isKinematic = true;
    dot->transform()->SetPosition({20, 5, 0});
    dot->transform()->SetLocalScale({1, 1, 1});
    floor->transform()->SetLocalScale({1, 2, 1});  // top at y = 1
    ball->transform()->SetPosition({0, 3, 0});
    Step(100);
    EXPECT_NEAR(ball->transform()->position().y, 1.5f, 0.03f);
    dot->GetComponent<SphereCollider>()->GetBounds(mn, mx);
    EXPECT_NEAR(mx.x - mn.x, 1.0f, 0.01f);
}

// A body's collider left out of it (zero scale) still moves with it, unseen by the step's
// read-back: scaled up after the body has fallen, it joins where the body took it.
TEST_F(PhysicsTest, AColliderLeftOutOfItsBodyJoinsWhereTheBodyTookIt) {
    Box("Floor", {0, 0, 0}, {20, 1, 20});
    GameObject* cart = Sphere("Cart", {0, 6, 0}, 0.5f);
    Body(cart);
    GameObject* bumper = Box("Bumper", {3, 6, 0}, {1, 1, 1});
    bumper->transform()->SetParent(cart->transform());
    bumper->transform()->SetLocalScale({0, 0, 0});
    Step(120);
    float y = cart->transform()->position().y;
    ASSERT_NEAR(y, 1.0f, 0.03f);
    bumper->transform()->SetLocalScale({1, 1, 1});
    Step();
    glm::vec3 mn, mx;
    bumper->GetComponent<BoxCollider>()->GetBounds(mn, mx);
    glm::vec3 middle = (mn + mx) * 0.5f;
    EXPECT_NEAR(middle.y, cart->transform()->position().y, 0.05f);
    EXPECT_NEAR(std::fabs(middle.x - cart->transform()->position().x), 3.0f, 0.5f);
}

TEST_F(PhysicsTest, ScaleChangesResizeTheShape) {
    GameObject* floor = Box("Floor", {0, 0, 0}, {10, 1, 10});
    GameObject* ball = Sphere("Ball", {0, 3, 0}, 0.5f);
    Body(ball);
    Step(100);
    EXPECT_NEAR(ball->transform()->position().y, 1.0f, 0.02f);
    ball->transform()->SetLocalScale({2, 2, 2});  // radius 1
    Step(100);
    EXPECT_NEAR(ball->transform()->position().y, 1.5f, 0.03f);
    floor->transform()->SetLocalScale({1, 3, 1});  // top at 1.5
    Step(100);
    EXPECT_NEAR(ball->transform()->position().y, 2.5f, 0.05f);
}

// The last step's events include the left box's stay with the floor.
bool LeftBoxStillTouches(const EventLog* log) {
    return !log->collisions.empty() &&
           std::any_of(log->collisions.end() - std::min<std::ptrdiff_t>(3, log->collisions.size()),
                       log->collisions.end(), [](const Collision& c) {
                           return !c.contacts.empty() &&
                                  c.contacts[0].thisCollider->gameObject()->name() == "Left";
                       });
}

TEST_F(PhysicsTest, ChildCollidersBelongToTheNearestBodyAbove) {
    Box("Floor", {0, 0, 0}, {20, 1, 20});
    GameObject* cart = GameObject::Create("Cart");
    cart->transform()->SetPosition({0, 3, 0});
    Rigidbody* rb = Body(cart, 2.0f);
    EventLog* cartLog = Log(cart);
    GameObject* left = Box("Left", {-1, 3, 0}, {1, 1, 1});
    GameObject* right = Box("Right", {1, 3, 0}, {1, 1, 1});
    left->transform()->SetParent(cart->transform());
    right->transform()->SetParent(cart->transform());
    EventLog* rightLog = Log(right);
    // A sensor above the right box only.
    GameObject* sensor = Box("Sensor", {1, 1.4f, 0}, {0.5f, 0.5f, 0.5f}, true);
    EventLog* sensorLog = Log(sensor);
    Step(150);
    // The compound rests on its children's bottoms, level, and moves as one.
    EXPECT_NEAR(cart->transform()->position().y, 1.0f, 0.03f);
    EXPECT_NEAR(left->transform()->position().y, right->transform()->position().y, 1e-3);
    EXPECT_NEAR(right->transform()->position().x - left->transform()->position().x, 2.0f, 1e-4);
    EXPECT_EQ(left->GetComponent<Collider>()->attachedRigidbody(), rb);
    // The sensor met the right child: its events went to the child's object and the body's.
    EXPECT_EQ(sensorLog->Count("TriggerEnter:Right"), 1);
    EXPECT_EQ(sensorLog->Count("TriggerEnter:Left"), 0);
    EXPECT_EQ(rightLog->Count("TriggerEnter:Sensor"), 1);
    EXPECT_EQ(cartLog->Count("TriggerEnter:Sensor"), 1);
    // Collisions of both children with the floor reach the body's object, per collider pair.
    EXPECT_EQ(cartLog->Count("CollisionEnter:Floor"), 2);
    EXPECT_EQ(rightLog->Count("CollisionEnter:Floor"), 1);

    // A child moved within its body (an animated part) moves its shape and keeps the contacts.
    right->transform()->SetLocalPosition({1, 2, 0});
    Step();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(right->transform()->position() + glm::vec3(0, 3, 0), {0, -1, 0}, 10.0f,
                                 LayerMasks::All, hit, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->gameObject(), right);
    EXPECT_NEAR(hit.point.y, right->transform()->position().y + 0.5f, 0.01f);
    EXPECT_EQ(cartLog->Count("CollisionExit:Floor"), 1);  // the right box left the floor...
    EXPECT_EQ(LeftBoxStillTouches(cartLog), true);        // ...the left one did not

    // Without its body the children become static colliders (they stay where they are).
    DestroyImmediate(rb);
    Step(20);
    EXPECT_EQ(left->GetComponent<Collider>()->attachedRigidbody(), nullptr);
    EXPECT_NEAR(cart->transform()->position().y, 1.0f, 0.03f);
}

TEST_F(PhysicsTest, RestingBodySleepsKeepsItsStayEventsAndWakesWhenTheFloorGoes) {
    GameObject* floor = Box("Floor", {0, 0, 0}, {10, 1, 10});
    GameObject* ball = Box("Crate", {0, 1.5f, 0}, {1, 1, 1});
    Rigidbody* rb = Body(ball);
    EventLog* log = Log(ball);
    Box("Zone", {0, 1.5f, 0}, {3, 3, 3}, true);
    for (int i = 0; i < 500 && !rb->IsSleeping(); ++i) Step();
    ASSERT_TRUE(rb->IsSleeping());
    log->Clear();
    Step(10);
    EXPECT_EQ(log->Count("CollisionStay:Floor"), 10);
    EXPECT_EQ(log->Count("TriggerStay:Zone"), 10);
    // A change of the layer matrix re-files every object; a sleeper keeps its contact.
    Physics::IgnoreLayerCollision(5, 6);
    Step(10);
    EXPECT_EQ(log->Count("CollisionStay:Floor"), 20);
    EXPECT_EQ(log->Count("CollisionExit:Floor"), 0);
    floor->GetComponent<BoxCollider>()->SetEnabled(false);
    Step(10);
    EXPECT_FALSE(rb->IsSleeping());
    EXPECT_LT(ball->transform()->position().y, 1.3f);
    EXPECT_EQ(log->Count("CollisionExit:Floor"), 0);  // disabling sends no exit

    rb->Sleep();
    float y = ball->transform()->position().y;
    EXPECT_TRUE(rb->IsSleeping());
    Step(5);
    EXPECT_FLOAT_EQ(ball->transform()->position().y, y);
    rb->WakeUp();
    Step(5);
    EXPECT_LT(ball->transform()->position().y, y);
}

TEST_F(PhysicsTest, TouchingSurfacesCombineByTheirAverage) {
    // A frictionless crate on a floor of friction 0.6 slides on 0.3: from 5 units per second it
    // stops after v^2 / (2 * 0.3 * g) = 4.25.
    Box("Floor", {0, 0, 0}, {40, 1, 10});
    GameObject* crate = Box("Crate", {0, 1.0f, 0}, {1, 1, 1});
    crate->GetComponent<BoxCollider>()->material.friction = 0.0f;
    Rigidbody* rb = Body(crate);
    rb->angularDrag = 0.0f;
    Step(5);
    rb->SetVelocity({5, 0, 0});
    Step(150);
    EXPECT_NEAR(crate->transform()->position().x, 4.25f, 0.3f);

    // A ball of bounciness 1 on a floor of 0 bounces as if both were 0.5.
    GameObject* ball = Sphere("Ball", {-15, 3, 0}, 0.5f);
    ball->GetComponent<SphereCollider>()->material.bounciness = 1.0f;
    Body(ball);
    float top = 0.0f;
    bool landed = false;
    for (int i = 0; i < 100; ++i) {
        Step();
        float y = ball->transform()->position().y;
        if (y < 1.1f) landed = true;
        if (landed) top = std::max(top, y);
    }
    // Falling 2 units, back up 0.5^2 * 2 = 0.5 above the floor contact.
    EXPECT_NEAR(top - 1.0f, 0.5f, 0.15f);
}

TEST_F(PhysicsTest, ContinuousDetectionStopsAFastBodyAtAThinWall) {
    auto shoot = [&](CollisionDetectionMode mode) {
        SetUp();
        Box("Wall", {5, 0, 0}, {0.1f, 4, 4});
        GameObject* shot = Sphere("Shot", {0, 0, 0}, 0.1f);
        Rigidbody* rb = Body(shot);
        rb->useGravity = false;
        rb->collisionDetectionMode = mode;
        rb->SetVelocity({150, 0, 0});  // 3 units a step
        Step(5);
        EXPECT_EQ(rb->collisionDetectionMode, mode);
        return shot->transform()->position().x;
    };
    EXPECT_GT(shoot(CollisionDetectionMode::Discrete), 6.0f);  // tunnels through
    EXPECT_LT(shoot(CollisionDetectionMode::Continuous), 5.0f);
    EXPECT_LT(shoot(CollisionDetectionMode::ContinuousDynamic), 5.0f);
}

TEST_F(PhysicsTest, CapsuleAndMeshCollidersCollide) {
    // A floor made of two triangles, and a capsule standing on it.
    GameObject* ground = GameObject::Create("Ground");
    auto* mesh = ground->AddComponent<MeshCollider>();
    mesh->SetMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 1, 2, 0, 2, 3});
    GameObject* pill = GameObject::Create("Pill");
    pill->transform()->SetPosition({0, 3, 0});
    auto* capsule = pill->AddComponent<CapsuleCollider>();
    capsule->radius = 0.25f;
    capsule->height = 2.0f;
    Rigidbody* rb = Body(pill);
    rb->constraints = RigidbodyConstraints::FreezeRotation;
    EventLog* log = Log(pill);
    Step(150);
    EXPECT_NEAR(pill->transform()->position().y, 1.0f, 0.03f);
    EXPECT_EQ(log->Count("CollisionEnter:Ground"), 1);
}

TEST_F(PhysicsTest, MeshCollidersWithoutTrianglesAskTheMeshSource) {
    int asked = 0;
    MeshCollider::SetMeshSource(
        [&](const GameObject& o, std::vector<glm::vec3>& v, std::vector<std::uint32_t>& i) {
            ++asked;
            if (o.name().rfind("Ground", 0) != 0) return false;  // "Ground" and "Ground(Clone)"
            v = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
            i = {0, 1, 2, 0, 2, 3};
            return true;
        });
    GameObject* ground = GameObject::Create("Ground");
    ground->AddComponent<MeshCollider>();
    GameObject* copy = Instantiate(ground, {20, 0, 0}, glm::quat(1, 0, 0, 0));
    GameObject* ball = Sphere("Ball", {20, 2, 0}, 0.5f);
    Body(ball);
    Step(100);
    EXPECT_EQ(asked, 2);  // the template's object and its copy
    ASSERT_NE(copy->GetComponent<MeshCollider>()->mesh(), nullptr);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.03f);
}

std::vector<float> RunPile() {
    World::Get().Reset();
    PhysicsWorld::Get().Reset();
    GameObject* floor = GameObject::Create("Floor");
    floor->AddComponent<BoxCollider>()->size = {20, 1, 20};
    std::vector<GameObject*> bodies;
    for (int i = 0; i < 24; ++i) {
        GameObject* o = GameObject::Create("B" + std::to_string(i));
        o->transform()->SetPosition({0.3f * static_cast<float>(i % 3), 1.0f + 0.9f * static_cast<float>(i),
                                     0.2f * static_cast<float>(i % 2)});
        if (i % 2)
            o->AddComponent<SphereCollider>()->radius = 0.4f;
        else
            o->AddComponent<BoxCollider>()->size = {0.7f, 0.7f, 0.7f};
        o->AddComponent<Rigidbody>()->drag = 0.1f;
        bodies.push_back(o);
    }
    for (int i = 0; i < 300; ++i) PhysicsWorld::Get().Step(0.02f);
    std::vector<float> out;
    for (GameObject* o : bodies) {
        glm::vec3 p = o->transform()->position();
        glm::quat q = o->transform()->rotation();
        out.insert(out.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
    }
    return out;
}

TEST_F(PhysicsTest, SameSceneTwiceGivesBitIdenticalPlacements) {
    std::vector<float> first = RunPile();
    std::vector<float> second = RunPile();
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
    // And the pile did fall and spread (the run is not trivially still).
    EXPECT_LT(first[1], 1.5f);
}

}  // namespace
}  // namespace physicstest
