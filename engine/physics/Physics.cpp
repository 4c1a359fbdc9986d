/*
 * Answers ray casts and sphere overlaps against the Bullet world and forwards gravity and layer
 * settings to their stores. Both kinds of query refresh stale bounds, let Bullet find the objects
 * in reach, resolve those to collider records and filter them through Accept. Neither pushes scene
 * changes into Bullet first, so a transform moved by hand since the last step is still tested at
 * its old place.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/LayerSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/WorldImpl.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

using namespace physics_detail;

bool Physics::autoSimulation = true;
bool Physics::queriesHitTriggers = true;

// The body is looked up when asked, not at the cast, so call this only while the collider still
// exists. A hit without a collider gives null.
Rigidbody* RaycastHit::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}
Transform* RaycastHit::transform() const {
    return collider ? collider->transform() : nullptr;
}

glm::vec3 Physics::gravity() {
    return PhysicsWorld::Get().impl().gravity;
}
void Physics::SetGravity(const glm::vec3& g) {
    PhysicsWorld::Get().impl().gravity = g;
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    LayerSettings::Get().SetCollides(layer1, layer2, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    return !LayerSettings::Get().Collides(layer1, layer2);
}

bool Physics::LoadSettings(const std::string& path) {
    LayerSettings& s = LayerSettings::Get();
    if (!s.Load(path)) return false;
    // A file that sets no gravity leaves the current one in force, as does a failed load.
    if (s.hasGravity()) SetGravity({s.gravity()[0], s.gravity()[1], s.gravity()[2]});
    return true;
}

namespace {

bool HitsTriggers(QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::Collide ||
           (q == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers);
}

// Accepts a collider for a query: live, on a layer of the mask, a trigger only when asked.
bool Accept(const ColliderRecord* c, std::uint32_t layerMask, bool triggers) {
    if (!c || !c->Alive() || c->excluded) return false;
    // Layer 2 under DefaultRaycastLayers: bit 2 is clear, so the collider is refused. The layer
    // must stay within 0-31, since a wider shift is undefined.
    if (!((layerMask >> c->layer) & 1u)) return false;
    return triggers || c->role != ColliderRecord::Role::Trigger;
}

// Every accepted hit along a ray. Compound bodies report each child, so the layer of each
// collider is tested here rather than per Bullet object.
struct RayCollector : btCollisionWorld::RayResultCallback {
    const WorldImpl* impl;
    std::uint32_t mask;
    bool triggers;
    bool closestOnly;
    btVector3 from, to;
    struct Hit {
        float fraction;
        btVector3 normal;
        ColliderRecord* collider;
    };
    std::vector<Hit> hits;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderRecord* c = impl->ResolveCollider(r.m_collisionObject, child);
        // Returning the limit unchanged keeps a refused collider from shortening the ray, so a
        // solid behind an ignored trigger is still found.
        if (!Accept(c, mask, triggers)) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        hits.push_back({static_cast<float>(r.m_hitFraction), n, c});
        m_collisionObject = r.m_collisionObject;
        // Bullet skips what lies beyond this fraction. After a hit at 0.6 a nearer one at 0.3 is
        // still added, so hits may hold several entries even here; CastRay sorts them and takes
        // the first. Without closestOnly the limit stays at 1 and the whole segment is searched.
        if (closestOnly) m_closestHitFraction = r.m_hitFraction;
        return closestOnly ? r.m_hitFraction : m_closestHitFraction;
    }
};

int CastRay(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, std::uint32_t layerMask,
            QueryTriggerInteraction q, bool closestOnly, std::vector<RaycastHit>& out) {
    out.clear();
    float len = glm::length(direction);
    // Written as negated comparisons so that NaN is refused along with zero and negative values.
    if (!(len > 0.0f) || !(maxDistance > 0.0f)) return 0;
    glm::vec3 dir = direction / len;
    // Bullet wants a finite segment.
    float distance = std::min(maxDistance, 1e6f);
    WorldImpl& impl = PhysicsWorld::Get().impl();
    // ReadBack only marks the bounds of moved bodies as stale; without this the broadphase could
    // miss a body at its new place.
    impl.RefreshBounds();
    RayCollector cb;
    cb.impl = &impl;
    cb.mask = layerMask;
    cb.triggers = HitsTriggers(q);
    cb.closestOnly = closestOnly;
    cb.from = ToBt(origin);
    cb.to = ToBt(origin + dir * distance);
    impl.world->rayTest(cb.from, cb.to, cb);
    std::stable_sort(
        cb.hits.begin(), cb.hits.end(),
        [](const RayCollector::Hit& a, const RayCollector::Hit& b) { return a.fraction < b.fraction; });
    for (const auto& h : cb.hits) {
        if (closestOnly && !out.empty()) break;
        RaycastHit hit;
        // The fraction is of the clamped segment, not of maxDistance: with maxDistance 1e30 the
        // segment is 1e6 long, and a fraction of 0.00002 means 20 units.
        hit.distance = h.fraction * distance;
        hit.point = origin + dir * hit.distance;
        glm::vec3 n = ToGlm(h.normal);
        // Normalizing a zero vector would give NaN, so such a hit gets the reversed ray direction.
        hit.normal = glm::length(n) > 0.0f ? glm::normalize(n) : -dir;
        hit.collider = h.collider->collider;
        out.push_back(hit);
    }
    return static_cast<int>(out.size());
}

}  // namespace

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      std::uint32_t layerMask, RaycastHit& hit, QueryTriggerInteraction triggers) {
    // The buffer keeps its capacity between calls on a thread. On a miss the caller's hit is left
    // as it was.
    static thread_local std::vector<RaycastHit> hits;
    if (CastRay(origin, direction, maxDistance, layerMask, triggers, true, hits) == 0) return false;
    hit = hits.front();
    return true;
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      std::uint32_t layerMask) {
    return Raycast(origin, direction, maxDistance, layerMask, hit, QueryTriggerInteraction::UseGlobal);
}

int Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                        std::uint32_t layerMask, std::vector<RaycastHit>& hits,
                        QueryTriggerInteraction triggers) {
    return CastRay(origin, direction, maxDistance, layerMask, triggers, false, hits);
}

int Physics::OverlapSphere(const glm::vec3& center, float radius, std::vector<Collider*>& results,
                           std::uint32_t layerMask, QueryTriggerInteraction q) {
    results.clear();
    if (!(radius > 0.0f)) return 0;
    WorldImpl& impl = PhysicsWorld::Get().impl();
    impl.RefreshBounds();
    btSphereShape shape(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    probe.setUserIndex(KindQuery);
    std::vector<const btCollisionObject*> candidates;
    impl.CollectCandidates(probe, candidates);
    bool triggers = HitsTriggers(q);
    std::vector<ColliderRecord*> found, touched;
    for (const btCollisionObject* o : candidates) {
        touched.clear();
        impl.CollectTouched(probe, *o, touched);
        for (ColliderRecord* c : touched)
            if (Accept(c, layerMask, triggers) && std::find(found.begin(), found.end(), c) == found.end())
                found.push_back(c);
    }
    // Sorting by enable order makes the result independent of the order in which the candidates
    // were found.
    std::sort(found.begin(), found.end(), [](auto* a, auto* b) { return a->order < b->order; });
    for (ColliderRecord* c : found) results.push_back(c->collider);
    return static_cast<int>(results.size());
}

}  // namespace engine
