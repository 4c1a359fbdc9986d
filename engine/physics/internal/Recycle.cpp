// Records of components that left the simulation are kept for the next ones that join, so that a
// pooled object switched off and on again (a gun's bullet) costs no allocation: the record, its
// Bullet body and a sphere's shape are reused. A reused record starts exactly as a new one would.
#include <new>

#include "engine/physics/internal/WorldImpl.h"

namespace engine::physics_detail {

namespace {
// Beyond this many spare records of a kind, the rest are freed (a whole stage unloading).
constexpr std::size_t kMaxSpare = 256;
}  // namespace

std::unique_ptr<BodyRecord> WorldImpl::TakeBodyRecord() {
    if (spareBodies.empty()) return std::make_unique<BodyRecord>();
    std::unique_ptr<BodyRecord> r = std::move(spareBodies.back());
    spareBodies.pop_back();
    return r;
}

std::unique_ptr<ColliderRecord> WorldImpl::TakeColliderRecord() {
    if (spareColliders.empty()) return std::make_unique<ColliderRecord>();
    std::unique_ptr<ColliderRecord> r = std::move(spareColliders.back());
    spareColliders.pop_back();
    return r;
}

void WorldImpl::KeepSpare(std::unique_ptr<BodyRecord> r) {
    if (spareBodies.size() >= kMaxSpare) return;  // freed here
    // Everything as new but storage: the Bullet body (built afresh in it, see RenewBody), the
    // placeholder shape (always the same) and the children list's capacity.
    std::unique_ptr<btRigidBody> body = std::move(r->body);
    if (!body) body = std::move(r->spareBody);
    std::unique_ptr<btSphereShape> placeholder = std::move(r->placeholder);
    std::vector<ColliderRecord*> children = std::move(r->children);
    children.clear();
    *r = BodyRecord{};
    r->spareBody = std::move(body);
    r->placeholder = std::move(placeholder);
    r->children = std::move(children);
    spareBodies.push_back(std::move(r));
}

void WorldImpl::KeepSpare(std::unique_ptr<ColliderRecord> r) {
    if (spareColliders.size() >= kMaxSpare) return;
    // Only a sphere's shape is kept (BuildColliderShape resizes it); the rest is made anew.
    std::unique_ptr<btCollisionShape> shape = std::move(r->btShape);
    if (!shape) shape = std::move(r->spareShape);
    if (shape && shape->getShapeType() != SPHERE_SHAPE_PROXYTYPE) shape.reset();
    *r = ColliderRecord{};
    r->spareShape = std::move(shape);
    spareColliders.push_back(std::move(r));
}

// The body of a record that has none: a fresh Bullet body, in the storage a reused record kept.
void WorldImpl::NewBody(BodyRecord& b, const btRigidBody::btRigidBodyConstructionInfo& info) {
    if (!b.spareBody) {
        b.body = std::make_unique<btRigidBody>(info);
        return;
    }
    b.body = std::move(b.spareBody);
    btRigidBody* storage = b.body.get();
    storage->~btRigidBody();
    new (storage) btRigidBody(info);
}

}  // namespace engine::physics_detail
