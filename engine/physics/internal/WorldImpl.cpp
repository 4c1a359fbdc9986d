// The Bullet world's setup, the broadphase filter, and bookkeeping of records: adding them to and
// removing them from Bullet, forgetting dead ones, waking what touches a moved object.
#include "engine/physics/internal/WorldImpl.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <LinearMath/btQuickprof.h>

#include <algorithm>

#include "engine/physics/Joints.h"
#include "engine/physics/LayerSettings.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace engine::physics_detail {

bool ColliderRecord::Alive() const {
    return collider && !collider->IsDestroying() && collider->isActiveAndEnabled() &&
           !collider->gameObject()->IsDestroying();
}

ColliderRecord* BodyRecord::ChildAt(int index) const {
    if (children.empty()) return nullptr;
    if (!compound || children.size() == 1) return children.front();
    // A concave child overwrites the child index with its triangle index: with such children the
    // index can only be trusted when it names a convex child.
    if (index >= 0 && index < static_cast<int>(children.size())) {
        ColliderRecord* c = children[static_cast<std::size_t>(index)];
        if (!hasConcaveChild || (c->btShape && !c->btShape->isConcave())) return c;
    }
    for (ColliderRecord* c : children)
        if (c->btShape && c->btShape->isConcave()) return c;
    return children.front();
}

bool OverlapFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    auto* o0 = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
    auto* o1 = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
    if ((o0->getCollisionFlags() | o1->getCollisionFlags()) & btCollisionObject::CF_NO_CONTACT_RESPONSE)
        return false;
    if (o0->isStaticOrKinematicObject() && o1->isStaticOrKinematicObject()) return false;
    // Some layer of one side collides with some layer of the other.
    auto mask0 = static_cast<std::uint32_t>(o0->getUserIndex2());
    auto mask1 = static_cast<std::uint32_t>(o1->getUserIndex2());
    const LayerSettings& layers = LayerSettings::Get();
    for (int a = 0; mask0; ++a, mask0 >>= 1)
        if ((mask0 & 1u) && (layers.Row(a) & mask1)) return true;
    return false;
}

namespace {
// Compound children meet the other side's shapes one by one: each pair obeys the layer matrix by
// the two colliders' own layers. Shapes that are not ours (no record) always pass.
bool ChildPairCollides(const btCollisionShape* a, const btCollisionShape* b) {
    auto* ca = static_cast<const ColliderRecord*>(a->getUserPointer());
    auto* cb = static_cast<const ColliderRecord*>(b->getUserPointer());
    return !ca || !cb || LayerSettings::Get().Collides(ca->layer, cb->layer);
}
}  // namespace

namespace {
// Touching surfaces combine by their average, as the common engines do by default (Bullet's own
// default is the product, which makes every default surface feel slicker than designed).
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getFriction() + b->getFriction()) * 0.5f;
}
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) * 0.5f;
}
}  // namespace

namespace {
// Bullet as packaged times every phase of its step for its own profiler (two clock reads and a
// tree walk per phase), which nothing here reads: about a fiftieth of a stage's step.
void NoProfileZoneEnter(const char*) {}
void NoProfileZoneLeave() {}
}  // namespace

WorldImpl::WorldImpl() {
    btSetCustomEnterProfileZoneFunc(&NoProfileZoneEnter);
    btSetCustomLeaveProfileZoneFunc(&NoProfileZoneLeave);
    gCalculateCombinedFrictionCallback = &AverageFriction;
    gCalculateCombinedRestitutionCallback = &AverageRestitution;
    gCompoundChildShapePairCallback = &ChildPairCollides;
    gCompoundCompoundChildShapePairCallback = &ChildPairCollides;
    CreateBulletWorld();
    layerVersion = LayerSettings::Get().version();
}

WorldImpl::~WorldImpl() {
    DestroyBulletWorld();
}

void WorldImpl::CreateBulletWorld() {
    // Pools of a quarter of Bullet's default size: a stage has a few hundred contact pairs at most,
    // and each pool is written through when it is made, which cost every start a few milliseconds.
    // A pool that runs short falls back to the heap for the pairs beyond it.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = 1024;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
    configuration = std::make_unique<btDefaultCollisionConfiguration>(pools);
    dispatcher = std::make_unique<btCollisionDispatcher>(configuration.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    broadphase->getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                      configuration.get());
    // Gravity, forces and drag are integrated by us before each step (see Push).
    world->setGravity(btVector3(0, 0, 0));
    // Bullet recomputes the bounds of active objects only: static colliders count as asleep (see
    // AddObjectToWorld) and get new bounds when they are placed, so a stage's scenery costs
    // nothing per step. Whatever moves an object that is not active updates its bounds itself.
    world->setForceUpdateAllAabbs(false);
}

void WorldImpl::DestroyBulletWorld() {
    if (!world) return;
    RemoveJointConstraints();
    for (auto& j : joints) j->constraint.reset();
    for (auto& b : bodies) RemoveBodyFromWorld(*b);
    for (auto& c : colliders) RemoveObjectFromWorld(*c);
    for (auto& b : bodies)
        if (b->rb) b->rb->_record = nullptr;
    for (auto& c : colliders)
        if (c->collider) c->collider->_record = nullptr;
    for (auto& j : joints)
        if (j->joint) j->joint->_record = nullptr;
    joints.clear();
    colliders.clear();
    bodies.clear();
    spareColliders.clear();
    spareBodies.clear();
    world.reset();
    solver.reset();
    broadphase.reset();
    dispatcher.reset();
    configuration.reset();
}

void WorldImpl::AddBodyToWorld(BodyRecord& b) {
    if (b.inWorld || !b.body) return;
    world->addRigidBody(b.body.get());
    b.inWorld = true;
}

void WorldImpl::RemoveBodyFromWorld(BodyRecord& b) {
    if (!b.inWorld) return;
    WakeTouching(b.body.get());
    world->removeRigidBody(b.body.get());
    b.inWorld = false;
}

void WorldImpl::AddObjectToWorld(ColliderRecord& c) {
    if (c.inWorld || !c.object) return;
    world->addCollisionObject(c.object.get());
    // As Bullet does for static bodies: a static object counts as asleep, so that pairs of it and
    // sleeping bodies cost nothing (the contacts are kept, and stay events go on).
    c.object->forceActivationState(ISLAND_SLEEPING);
    c.inWorld = true;
}

void WorldImpl::RemoveObjectFromWorld(ColliderRecord& c) {
    if (!c.inWorld) return;
    WakeTouching(c.object.get());
    world->removeCollisionObject(c.object.get());
    c.inWorld = false;
}

// A body asleep on something that moves or goes away must wake, or it would hang in the air.
void WorldImpl::WakeTouching(const btCollisionObject* object) {
    int n = dispatcher->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const btCollisionObject* other = m->getBody0() == object   ? m->getBody1()
                                         : m->getBody1() == object ? m->getBody0()
                                                                   : nullptr;
        if (other && !other->isStaticOrKinematicObject())
            const_cast<btCollisionObject*>(other)->activate(true);
    }
}

void WorldImpl::WakeAroundMoved() {
    if (!anyMoved) return;
    anyMoved = false;
    int n = dispatcher->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        auto* o0 = const_cast<btCollisionObject*>(m->getBody0());
        auto* o1 = const_cast<btCollisionObject*>(m->getBody1());
        if (o0->getUserIndex3() == steps && !o1->isStaticOrKinematicObject()) o1->activate(true);
        if (o1->getUserIndex3() == steps && !o0->isStaticOrKinematicObject()) o0->activate(true);
    }
}

void WorldImpl::RemoveJointConstraints() {
    for (auto& j : joints)
        if (j->constraint) {
            // Bodies held asleep by the joint must feel its loss.
            j->constraint->getRigidBodyA().activate(true);
            j->constraint->getRigidBodyB().activate(true);
            world->removeConstraint(j->constraint.get());
            j->constraint.reset();
        }
}

// Forgets records whose component left the simulation. Pairs that involved them are dropped
// silently: leaving the simulation never sends an exit.
void WorldImpl::PurgeDead() {
    if (!anyDead) return;
    anyDead = false;
    auto deadPair = [](const PairRecord& p) { return !p.a->collider || !p.b->collider; };
    for (auto* list : {&previousTriggerPairs, &previousCollisionPairs})
        list->erase(std::remove_if(list->begin(), list->end(), deadPair), list->end());

    bool deadBody = std::any_of(bodies.begin(), bodies.end(), [](auto& b) { return !b->rb; });
    bool deadJoint = std::any_of(joints.begin(), joints.end(), [](auto& j) { return !j->joint; });
    if (deadBody || deadJoint) {
        RemoveJointConstraints();
        jointsDirty = true;
    }
    joints.erase(std::remove_if(joints.begin(), joints.end(), [](auto& j) { return !j->joint; }),
                 joints.end());

    for (auto& c : colliders) {
        if (c->collider) continue;
        RemoveObjectFromWorld(*c);
        if (c->owner && c->owner->rb) {
            c->owner->dirty = true;
            RemoveBodyFromWorld(*c->owner);  // its compound still holds the shape freed below
        }
    }
    for (auto& c : colliders)
        if (!c->collider) KeepSpare(std::move(c));
    colliders.erase(std::remove(colliders.begin(), colliders.end(), nullptr), colliders.end());
    if (deadBody) {
        for (auto& c : colliders)
            if (c->owner && !c->owner->rb) {
                c->owner = nullptr;
                c->dirty = true;
            }
        for (auto& b : bodies)
            if (!b->rb) RemoveBodyFromWorld(*b);
        for (auto& b : bodies)
            if (!b->rb) KeepSpare(std::move(b));
        bodies.erase(std::remove(bodies.begin(), bodies.end(), nullptr), bodies.end());
    }
    // Live bodies keep pointers to their children: those are rebuilt when marked dirty above.
    for (auto& b : bodies)
        if (b->dirty) b->children.clear();
}

// The layer matrix changed: Bullet keeps its pairs, so every object goes out and in again.
void WorldImpl::RefilterAll() {
    for (auto& b : bodies)
        if (b->inWorld) {
            world->removeRigidBody(b->body.get());
            world->addRigidBody(b->body.get());
            // Its contacts went with it: a sleeping body would not make them again.
            if (!b->kinematic) b->body->activate(true);
        }
    for (auto& c : colliders)
        if (c->inWorld) {
            world->removeCollisionObject(c->object.get());
            world->addCollisionObject(c->object.get());
        }
}

ColliderRecord* WorldImpl::ResolveCollider(const btCollisionObject* object, int childIndex) const {
    if (object->getUserIndex() == KindBody)
        return static_cast<BodyRecord*>(object->getUserPointer())->ChildAt(childIndex);
    if (object->getUserIndex() == KindCollider) return static_cast<ColliderRecord*>(object->getUserPointer());
    return nullptr;
}

// The collider behind a wrapper handed to a contact callback: compound children and mesh triangles
// come wrapped below their collider's shape, which carries the record as its user pointer.
ColliderRecord* WorldImpl::ResolveWrapper(const btCollisionObjectWrapper* wrap) const {
    for (const btCollisionObjectWrapper* w = wrap; w; w = w->m_parent)
        if (void* p = w->getCollisionShape()->getUserPointer()) return static_cast<ColliderRecord*>(p);
    const btCollisionObjectWrapper* root = wrap;
    while (root->m_parent) root = root->m_parent;
    return ResolveCollider(root->getCollisionObject(), -1);
}

}  // namespace engine::physics_detail
