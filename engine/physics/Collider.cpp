/*
 * Ties a collider's life to the physics world: enabling adds it, disabling or destroying it
 * removes it. The queries read `_record`, the world's entry for this collider, and so answer from
 * the simulation's state rather than from the fields.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/WorldImpl.h"
#include "engine/scene/TypeBuilder.h"

namespace engine {

ENGINE_RECORD(PhysicMaterial) {
    type.Field("friction", &PhysicMaterial::friction);
    type.Field("bounciness", &PhysicMaterial::bounciness);
}

ENGINE_REGISTER(Collider, Behaviour) {
    type.Field("isTrigger", &Collider::isTrigger);
    type.Field("material", &Collider::material);
}

// A record still present means the world knows this collider, so it is removed before the pointer
// dies.
Collider::~Collider() {
    if (_record) PhysicsWorld::Get().Remove(this);
}

void Collider::OnEnable() {
    PhysicsWorld::Get().Add(this);
}
void Collider::OnDisable() {
    PhysicsWorld::Get().Remove(this);
}

Rigidbody* Collider::attachedRigidbody() const {
    return _record && _record->owner ? _record->owner->rb : nullptr;
}

void Collider::GetBounds(glm::vec3& min, glm::vec3& max) const {
    // Zeroed first, so that each early return below leaves zero bounds.
    min = max = glm::vec3(0.0f);
    if (!_record || _record->excluded || !_record->btShape) return;
    btTransform t;
    if (_record->role != physics_detail::ColliderRecord::Role::Child) {
        if (!_record->object) return;
        t = _record->object->getWorldTransform();
    } else if (_record->owner && _record->owner->body) {
        // A child has no collision object of its own to ask; its pose is the body's transform
        // times its local placement in that body.
        t = _record->owner->body->getWorldTransform() *
            physics_detail::ToBt(_record->localPosition, _record->localRotation);
    } else {
        return;
    }
    btVector3 mn, mx;
    _record->btShape->getAabb(t, mn, mx);
    min = physics_detail::ToGlm(mn);
    max = physics_detail::ToGlm(mx);
}

}  // namespace engine
