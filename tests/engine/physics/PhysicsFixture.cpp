/*
 * Puts the shared worlds, layer matrix and gravity into a known state around each test, and builds
 * the objects that tests step. Events raised during a step reach EventLog::Add, which stores them
 * as text for Count to look up afterwards.
 */
#include "tests/engine/physics/PhysicsFixture.h"

#include <algorithm>

#include "engine/scene/TypeBuilder.h"

namespace physicstest {

using namespace engine;

ENGINE_REGISTER(EventLog, engine::Behaviour) {}

// Matches the whole string, so objects sharing a name are counted together.
int EventLog::Count(const std::string& event) const {
    return static_cast<int>(std::count(events.begin(), events.end(), event));
}

void EventLog::Add(const char* kind, Collider* other) {
    std::string e = std::string(kind) + ":" + (other ? other->gameObject()->name() : "?");
    events.push_back(e);
    // Called after the push, so a handler that counts already sees this event; it gets the local
    // string, which survives a Clear.
    if (onEvent) onEvent(e);
}

void EventLog::Add(const char* kind, const Collision& c) {
    std::string e = std::string(kind) + ":" + (c.gameObject ? c.gameObject->name() : "?");
    events.push_back(e);
    // Trigger events add nothing here, so indices into events and collisions can differ.
    collisions.push_back(c);
    if (onEvent) onEvent(e);
}

// Some tests call this again midway to start a second scene.
void PhysicsTest::SetUp() {
    World::Get().Reset();
    PhysicsWorld::Get().Reset();
    LayerSettings::Get().CollideAll();
    Physics::SetGravity({0.0f, -9.81f, 0.0f});
    Physics::autoSimulation = true;
}

// Gravity stays as the test left it until the next SetUp.
void PhysicsTest::TearDown() {
    MeshCollider::SetMeshSource(nullptr);
    World::Get().Reset();
    PhysicsWorld::Get().Reset();
    LayerSettings::Get().CollideAll();
}

GameObject* PhysicsTest::Box(const std::string& name, const glm::vec3& position, const glm::vec3& size,
                             bool trigger) {
    GameObject* o = GameObject::Create(name);
    o->transform()->SetPosition(position);
    auto* box = o->AddComponent<BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    return o;
}

GameObject* PhysicsTest::Sphere(const std::string& name, const glm::vec3& position, float radius,
                                bool trigger) {
    GameObject* o = GameObject::Create(name);
    o->transform()->SetPosition(position);
    auto* s = o->AddComponent<SphereCollider>();
    s->radius = radius;
    s->isTrigger = trigger;
    return o;
}

Rigidbody* PhysicsTest::Body(GameObject* o, float mass, bool kinematic) {
    auto* rb = o->AddComponent<Rigidbody>();
    rb->mass = mass;
    rb->isKinematic = kinematic;
    return rb;
}

}  // namespace physicstest
