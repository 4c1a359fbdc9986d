/*
 * Owns the one physics world, runs its steps and keeps records for the live bodies, colliders and
 * joints. Add links a component and its record both ways and Remove cuts both links, while dirty
 * flags leave the follow-up work for later. Step runs its phases in a fixed order, and both it and
 * Reset refuse to run while events are being raised.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joints.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/WorldImpl.h"
#include "engine/scene/Transform.h"

namespace engine {

using namespace physics_detail;

PhysicsWorld& PhysicsWorld::Get() {
    // Never destroyed: components dying after static destruction has begun still call in.
    static PhysicsWorld* world = new PhysicsWorld();
    return *world;
}

PhysicsWorld::PhysicsWorld() : _impl(std::make_unique<WorldImpl>()) {}
// Defined here because unique_ptr needs the complete WorldImpl to delete it, and the header only
// declares that type.
PhysicsWorld::~PhysicsWorld() = default;

bool PhysicsWorld::inEventPass() const {
    return _impl->inEvents;
}
int PhysicsWorld::stepCount() const {
    return _impl->steps;
}

void PhysicsWorld::Step(float dt) {
    WorldImpl& w = *_impl;
    if (w.inEvents) {
        Log::Error("Physics", "Step called from inside a physics event: ignored");
        return;
    }
    if (!(dt > 0.0f)) return;
    // Each phase uses what earlier ones left: the pair searches need the simulated poses and
    // contacts, and RaiseEvents compares the finished pair lists with those of the last step. The
    // count rises last, so a handler still reads the number of steps completed before this one.
    w.Push(dt);
    w.Simulate(dt);
    w.ReadBack();
    w.FindTriggerPairs();
    w.FindCollisionPairs();
    w.RaiseEvents();
    ++w.steps;
}

void PhysicsWorld::Reset() {
    if (_impl->inEvents) {
        Log::Error("Physics", "Reset called from inside a physics event: ignored");
        return;
    }
    // Components still live are taken over by the fresh world, as if just enabled.
    std::vector<Rigidbody*> bodies;
    std::vector<Collider*> colliders;
    std::vector<Joint*> joints;
    // Clearing _record stops the component from pointing into the world about to be deleted, and
    // lets Add below accept it again instead of returning early.
    for (auto& b : _impl->bodies)
        if (b->rb) bodies.push_back(b->rb), b->rb->_record = nullptr;
    for (auto& c : _impl->colliders)
        if (c->collider) colliders.push_back(c->collider), c->collider->_record = nullptr;
    for (auto& j : _impl->joints)
        if (j->joint) joints.push_back(j->joint), j->joint->_record = nullptr;
    glm::vec3 gravity = _impl->gravity;
    _impl = std::make_unique<WorldImpl>();
    _impl->gravity = gravity;
    for (Rigidbody* b : bodies) Add(b);
    for (Collider* c : colliders) Add(c);
    for (Joint* j : joints) Add(j);
}

void PhysicsWorld::Add(Rigidbody* rb) {
    if (rb->_record) return;
    auto r = _impl->TakeBodyRecord();
    r->rb = rb;
    r->transform = rb->transform();
    r->transform->MarkMirrored();
    r->order = _impl->nextOrder++;
    rb->_record = r.get();
    _impl->bodies.push_back(std::move(r));
    _impl->ownersDirty = true;
    _impl->jointsDirty = true;
}

void PhysicsWorld::Remove(Rigidbody* rb) {
    BodyRecord* r = rb->_record;
    if (!r) return;
    // The record stays in its list with a null rb, because collider records may still point to it
    // as their owner, even in the middle of an event pass.
    r->rb = nullptr;
    rb->_record = nullptr;
    _impl->anyDead = _impl->ownersDirty = _impl->jointsDirty = true;
}

void PhysicsWorld::Add(Collider* c) {
    if (c->_record) return;
    auto r = _impl->TakeColliderRecord();
    r->collider = c;
    r->transform = c->transform();
    r->transform->MarkMirrored();
    r->order = _impl->nextOrder++;
    c->_record = r.get();
    _impl->colliders.push_back(std::move(r));
    _impl->ownersDirty = true;
}

void PhysicsWorld::Remove(Collider* c) {
    ColliderRecord* r = c->_record;
    if (!r) return;
    r->collider = nullptr;
    c->_record = nullptr;
    if (r->owner) r->owner->dirty = true;
    _impl->anyDead = true;
}

void PhysicsWorld::Add(Joint* j) {
    if (j->_record) return;
    auto r = std::make_unique<JointRecord>();
    r->joint = j;
    r->order = _impl->nextOrder++;
    j->_record = r.get();
    _impl->joints.push_back(std::move(r));
    _impl->jointsDirty = true;
}

void PhysicsWorld::Remove(Joint* j) {
    JointRecord* r = j->_record;
    if (!r) return;
    r->joint = nullptr;
    j->_record = nullptr;
    _impl->anyDead = _impl->jointsDirty = true;
}

}  // namespace engine
