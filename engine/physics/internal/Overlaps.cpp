// Exact overlap tests, shared by the trigger pass of a step and by Physics::OverlapSphere: the
// broadphase names the candidates, and Bullet's narrow phase (contactPairTest) decides.
#include <LinearMath/btAabbUtil2.h>

#include <algorithm>

#include "engine/physics/internal/WorldImpl.h"

namespace engine::physics_detail {

namespace {

// Appends what the broadphase reports without clearing the list first; returning true lets the
// search go on.
struct CandidateCollector : btBroadphaseAabbCallback {
    std::vector<const btCollisionObject*>* out;
    bool process(const btBroadphaseProxy* proxy) override {
        out->push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

// Any contact point at or below zero distance is an overlap. Compound children and mesh
// triangles resolve to their collider.
struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    const WorldImpl* impl;
    const btCollisionObject* other;
    std::vector<ColliderRecord*>* touched;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // A positive distance is a gap: 0.01 is skipped, while 0 and -0.01 count.
        if (cp.getDistance() > 0) return 0;
        // Bullet may hand over the pair in either order, so both sides are tried and the one
        // belonging to `other` is kept.
        for (const btCollisionObjectWrapper* w : {w0, w1}) {
            // A compound's child has its own wrapper, and only the topmost one is sure to stand
            // for the whole object compared below.
            const btCollisionObjectWrapper* root = w;
            while (root->m_parent) root = root->m_parent;
            if (root->getCollisionObject() != other) continue;
            // Resolved from the inner wrapper, not the root, so that a hit on a compound names the
            // child's collider.
            ColliderRecord* c = impl->ResolveWrapper(w);
            // One pair can give several contact points, yet a collider is listed once.
            if (c && std::find(touched->begin(), touched->end(), c) == touched->end()) touched->push_back(c);
        }
        return 0;
    }
};

}  // namespace

// Bounds are worked out from the object's current shape and transform, so the object itself need
// not be in the broadphase. The result is only a box test and can name objects that do not really
// touch.
void WorldImpl::CollectCandidates(const btCollisionObject& object,
                                  std::vector<const btCollisionObject*>& out) const {
    btVector3 mn, mx;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), mn, mx);
    CandidateCollector collect;
    collect.out = &out;
    broadphase->aabbTest(mn, mx, collect);
}

// Bounds are cached until boundsKnown is cleared, as RebuildStandalone and PlaceStandalone do
// after setting a new transform. Code that moves or reshapes the object must do the same, or stale
// bounds are returned. Needs c.object to exist.
void WorldImpl::BoundsOf(ColliderRecord& c, btVector3& min, btVector3& max) const {
    if (!c.boundsKnown) {
        c.object->getCollisionShape()->getAabb(c.object->getWorldTransform(), c.boundsMin, c.boundsMax);
        c.boundsKnown = true;
    }
    min = c.boundsMin;
    max = c.boundsMax;
}

// Tests a given list instead of searching the broadphase tree, using the boxes stored in the
// proxies. Boxes that just touch pass: 0..1 and 1..2 on an axis overlap.
void WorldImpl::CollectCandidatesAmong(const btVector3& mn, const btVector3& mx,
                                       const std::vector<const btCollisionObject*>& among,
                                       std::vector<const btCollisionObject*>& out) const {
    for (const btCollisionObject* o : among) {
        const btBroadphaseProxy* proxy = o->getBroadphaseHandle();
        // An object outside the world has no proxy and is passed over.
        if (proxy && TestAabbAgainstAabb2(mn, mx, proxy->m_aabbMin, proxy->m_aabbMax)) out.push_back(o);
    }
}

// Adds to `out` without clearing it, so calls for several candidates can share one list and a
// collider already there is not repeated.
void WorldImpl::CollectTouched(btCollisionObject& probe, const btCollisionObject& other,
                               std::vector<ColliderRecord*>& out) const {
    OverlapCollector overlap;
    overlap.impl = this;
    overlap.other = &other;
    overlap.touched = &out;
    world->contactPairTest(&probe, const_cast<btCollisionObject*>(&other), overlap);
}

}  // namespace engine::physics_detail
