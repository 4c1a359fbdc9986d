// The Bullet side of the physics world: records mirroring bodies, colliders and joints, and the
// step's phases. Private to engine/physics (it pulls in Bullet); nothing outside includes it.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {
class GameObject;
class Joint;
class Rigidbody;
class Transform;
}  // namespace engine

namespace engine::physics_detail {

inline btVector3 ToBt(const glm::vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline glm::vec3 ToGlm(const btVector3& v) {
    return glm::vec3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBt(const glm::quat& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline glm::quat ToGlm(const btQuaternion& q) {
    return glm::quat(q.w(), q.x(), q.y(), q.z());
}
inline btTransform ToBt(const glm::vec3& p, const glm::quat& q) {
    return btTransform(ToBt(q), ToBt(p));
}

// What a Bullet collision object's user index says it stands for.
enum ObjectKind : int { KindBody = 1, KindCollider = 2, KindQuery = 3 };

struct BodyRecord;

// What every push compares (the collider, its transform, its built shape, layer and material)
// comes first, in the record's first two cache lines: a collider that did not change costs the
// push as few lines as can be.
struct alignas(64) ColliderRecord {
    Collider* collider = nullptr;    // null once the component left the simulation
    Transform* transform = nullptr;  // the collider's, kept: read for every collider every step
    BodyRecord* owner = nullptr;     // nearest live body at or above the collider's object
    std::uint32_t order = 0;         // enable order: the deterministic key of pairs and results
    enum class Role { None, Child, Static, Trigger } role = Role::None;
    bool dirty = true;             // shape or role to rebuild
    bool excluded = true;          // not in the simulation (zero scale, empty mesh)
    bool refused = false;          // its placement is not finite: left as it was (and said once)
    ColliderShape shape;           // as built
    glm::vec3 scale{1.0f};         // world scale as built
    bool builtForDynamic = false;  // mesh built as a hull for a dynamic body
    int layer = 0;
    PhysicMaterial material;
    std::unique_ptr<btCollisionShape> btShape;
    std::unique_ptr<btCollisionShape> spareShape;  // a reused record's old sphere, resized when built
    // Triangle meshes: Bullet reads the arrays in place, so the record keeps its own scaled copy.
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    // Static and trigger roles: the collider's own object.
    std::unique_ptr<btCollisionObject> object;
    bool inWorld = false;
    // Child role: placement relative to the owner body, as built.
    int childIndex = -1;
    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // Static and trigger roles: the object's exact bounds, kept from the trigger pass of one step
    // to the next until the object is placed or rebuilt (a trigger of the scenery never is).
    bool boundsKnown = false;
    btVector3 boundsMin{0, 0, 0}, boundsMax{0, 0, 0};
    // What the event pass learnt of it, valid while the pass's stamp has not moved (see
    // WorldImpl::eventStamp): alive, and the events no component of its objects answers.
    std::uint64_t knownAtStamp = 0;
    bool knownAlive = false;
    std::uint8_t knownSilent = 0;

    bool Alive() const;
};

struct BodyRecord {
    Rigidbody* rb = nullptr;         // null once the component left the simulation
    Transform* transform = nullptr;  // the body's, kept: read for every body every step
    std::uint32_t order = 0;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btRigidBody> spareBody;      // a reused record's old body: storage for the next
    std::unique_ptr<btCompoundShape> compound;   // unless the body uses its one collider's shape directly
    std::unique_ptr<btSphereShape> placeholder;  // the shape of a body without solid colliders
    std::vector<ColliderRecord*> children;       // solid colliders, in child index order
    bool dirty = true;                           // shape, mass, kinematic flag or a child's layer to rebuild
    bool inWorld = false;
    bool hasConcaveChild = false;
    // Applied state.
    float mass = 1.0f;
    bool kinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    CollisionDetectionMode detection = CollisionDetectionMode::Discrete;
    // This step.
    btVector3 preStepVelocity{0, 0, 0};
    bool moved = false;          // teleported or kinematically moved: wake what touches it
    bool kinematicMove = false;  // the transform follows the body after the step
    bool written = false;        // its transform was written back after this step
    bool boundsStale = false;    // moved in the step: the broadphase still has its bounds from before
    bool refused = false;        // its placement is not finite: left as it was (and said once)
    btTransform moveTarget = btTransform::getIdentity();

    // The collider a contact's child index names.
    ColliderRecord* ChildAt(int index) const;
};

struct JointRecord {
    Joint* joint = nullptr;
    std::uint32_t order = 0;
    std::unique_ptr<btTypedConstraint> constraint;
    bool framesSet = false;
    std::uint64_t connectedKey = 0;  // which body the frames were taken against
    ObjectId builtConnected;         // connectedBody when the constraint was built
    btTransform frameA, frameB;
};

// One pair of colliders touching this step; `a` has the lower order.
struct PairRecord {
    std::uint64_t key = 0;
    ColliderRecord* a = nullptr;
    ColliderRecord* b = nullptr;
    std::uint32_t contactBegin = 0, contactCount = 0;  // runs of points in `contacts`
};

// A contact point seen from pair side `a`: the normal points from b toward a.
// One contact point of a pair, pointing into Bullet's manifold (which stays put until the next
// step): the point's figures are read only for a Collision that someone receives.
struct PairContact {
    std::uint64_t key;
    std::uint32_t sequence;    // keeps the manifold order among equal keys
    std::uint32_t point;       // index in the manifold of the first point of the run
    std::uint32_t pointCount;  // consecutive points of the manifold, all of this pair
    const btPersistentManifold* manifold;
    ColliderRecord* a;
    ColliderRecord* b;
    bool flipped;  // a is the manifold's body 1: Bullet's normal, toward body 0, is turned round
};

// Our broadphase filter: Bullet's default drops kinematic and static pairs by group masks; ours
// keeps triggers out of Bullet's narrow phase entirely (the trigger pass tests them itself) and
// applies the layer collision matrix. Each object's user index 2 is the mask of the layers of its
// colliders; compound children are filtered one by one (see WorldImpl.cpp).
struct OverlapFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
};

struct WorldImpl {
    WorldImpl();
    ~WorldImpl();
    void CreateBulletWorld();
    void DestroyBulletWorld();

    // Phases of Step.
    void Push(float dt);
    void Simulate(float dt);
    void ReadBack();
    void FindTriggerPairs();
    // Brings the bounds of bodies moved in the last step up to date, for anything that asks the
    // broadphase between steps (the trigger pass, queries). Without askers Bullet's own update at
    // the start of the next step is the only one.
    void RefreshBounds();
    void FindCollisionPairs();
    void RaiseEvents();

    // Push helpers.
    void PurgeDead();
    void RefilterAll();
    BodyRecord* FindOwner(const ColliderRecord& c) const;
    // The body record on this object, or null.
    BodyRecord* BodyOf(const GameObject* object) const;
    void SyncCollider(ColliderRecord& c);
    void BuildColliderShape(ColliderRecord& c, bool forDynamicBody);
    void RebuildStandalone(ColliderRecord& c);
    void PlaceStandalone(ColliderRecord& c);
    void RebuildBody(BodyRecord& b);
    void SyncBody(BodyRecord& b, float dt);
    void RemoveBodyFromWorld(BodyRecord& b);
    void AddBodyToWorld(BodyRecord& b);
    void RemoveObjectFromWorld(ColliderRecord& c);
    void AddObjectToWorld(ColliderRecord& c);
    void WakeTouching(const btCollisionObject* object);
    void WakeAroundMoved();
    void RemoveJointConstraints();
    void BuildJoints();

    // Reuse of records (Recycle.cpp): taken when a component joins, kept when it is forgotten.
    std::unique_ptr<BodyRecord> TakeBodyRecord();
    std::unique_ptr<ColliderRecord> TakeColliderRecord();
    void KeepSpare(std::unique_ptr<BodyRecord> r);
    void KeepSpare(std::unique_ptr<ColliderRecord> r);
    void NewBody(BodyRecord& b, const btRigidBody::btRigidBodyConstructionInfo& info);

    // Queries.
    ColliderRecord* ResolveCollider(const btCollisionObject* object, int childIndex) const;
    ColliderRecord* ResolveWrapper(const btCollisionObjectWrapper* wrap) const;
    // Exact overlaps (Overlaps.cpp), for the trigger pass and the sphere query. Appends the
    // objects whose bounds meet `object`'s, and (once each) the colliders of `other` that `probe`
    // touches.
    void CollectCandidates(const btCollisionObject& object, std::vector<const btCollisionObject*>& out) const;
    // The same from a short list instead of the whole broadphase (each object's bounds as the
    // broadphase has them): for a trigger that only things with a body can touch.
    void CollectCandidatesAmong(const btVector3& min, const btVector3& max,
                                const std::vector<const btCollisionObject*>& among,
                                std::vector<const btCollisionObject*>& out) const;
    // A standalone collider's exact bounds (see ColliderRecord::boundsKnown).
    void BoundsOf(ColliderRecord& c, btVector3& min, btVector3& max) const;
    void CollectTouched(btCollisionObject& probe, const btCollisionObject& other,
                        std::vector<ColliderRecord*>& out) const;

    // Events.
    template <typename Fn>
    void Deliver(ColliderRecord* self, Component::PhysicsEvent event, Fn&& fn);
    // Alive(), asked once per record until a handler runs: nothing else changes the scene while
    // the events are raised.
    bool AliveInPass(ColliderRecord* c);
    void FillCollision(const PairRecord& pair, bool sideA, bool withContacts);

    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    OverlapFilter filter;

    std::vector<std::unique_ptr<BodyRecord>> bodies;
    std::vector<std::unique_ptr<ColliderRecord>> colliders;
    std::vector<std::unique_ptr<JointRecord>> joints;
    // Records forgotten, out of the world, ready for the next body or collider (Recycle.cpp).
    std::vector<std::unique_ptr<BodyRecord>> spareBodies;
    std::vector<std::unique_ptr<ColliderRecord>> spareColliders;
    // Bodies by their object, sorted by object (the first enabled first among equals): rebuilt
    // whenever a body or collider joins or leaves, so a vector, which reuses its storage, rather
    // than a map, which would allocate a node for every body at every rebuild.
    std::vector<std::pair<const GameObject*, BodyRecord*>> bodyByObject;
    std::uint32_t nextOrder = 1;
    bool ownersDirty = true;
    bool jointsDirty = true;
    bool anyDead = false;
    bool anyMoved = false;
    bool anyBoundsStale = false;
    unsigned layerVersion = 0;
    // GameObject::layerChanges() as the last push left it: while it stays, no collider's object
    // changed its layer and the push need not look.
    unsigned objectLayerChanges = 0;
    bool checkLayers = true;  // this push: look at every collider's layer
    // Transform::mirroredChanges() when every record's transform was last known unchanged (at the
    // end of a push, or of a read-back that cleared all it moved), valid while transformsClean.
    // While the count stays, no collider moved and the push need not look at each transform.
    unsigned mirroredChangesSeen = 0;
    bool transformsClean = false;
    bool checkTransforms = true;  // this push: look at every collider's transform

    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    bool inEvents = false;
    // Moves when the event pass begins and whenever a handler has run (which may add, disable or
    // destroy anything): what records learnt under an older stamp is asked again.
    std::uint64_t eventStamp = 0;
    int steps = 0;

    // Pair state, reused from step to step (no allocation once warm).
    std::vector<PairRecord> triggerPairs, previousTriggerPairs;
    std::vector<PairRecord> collisionPairs, previousCollisionPairs;
    std::vector<PairContact> contacts;
    std::vector<const btCollisionObject*> candidates;
    std::vector<const btCollisionObject*> movers;  // this step's objects that carry a body
    // This step's trigger colliders, in enable order, gathered by the push (nothing joins or leaves
    // the simulation between the push and the events): the read-back and the trigger pass visit
    // only these instead of every collider.
    std::vector<ColliderRecord*> triggers;
    std::vector<ColliderRecord*> touched;
    std::vector<ColliderRecord*> rebuildChildren;  // RebuildBody's copy of a body's children
    Collision collision;
};

}  // namespace engine::physics_detail
