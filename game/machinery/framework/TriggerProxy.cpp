/*
 * Passes an object's trigger or collision events to handlers set from outside, so a mechanism can
 * react to a volume on another object. Each proxy also looks up its own object's collider in
 * Awake, and the switches act on that one.
 */
#include "game/machinery/framework/TriggerProxy.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeBuilder.h"

namespace game {

ENGINE_REGISTER(TriggerProxy, engine::Behaviour) {}
ENGINE_REGISTER(CollisionProxy, engine::Behaviour) {}

void TriggerProxy::Awake() {
    // Looked up once: before this runs, or when there is no collider, the setters below do
    // nothing.
    _proxyCollider = gameObject()->GetComponent<engine::Collider>();
}

engine::Collider* TriggerProxy::proxyCollider() const {
    return _proxyCollider.Get();
}

void TriggerProxy::SetTiggerFlag(bool flag) {
    if (auto* c = _proxyCollider.Get()) c->isTrigger = flag;
}

// Switches the whole collider on or off, whereas SetTiggerFlag only changes whether it acts as a
// trigger.
void TriggerProxy::SetTiggerEnabled(bool flag) {
    if (auto* c = _proxyCollider.Get()) c->SetEnabled(flag);
}

void TriggerProxy::OnTriggerEnter(engine::Collider* other) {
    // An event without a handler is dropped; BindProxy leaves stay and exit optional.
    if (TriggerEnter) TriggerEnter(other);
}
void TriggerProxy::OnTriggerStay(engine::Collider* other) {
    if (TriggerStay) TriggerStay(other);
}
void TriggerProxy::OnTriggerExit(engine::Collider* other) {
    if (TriggerExit) TriggerExit(other);
}

void CollisionProxy::Awake() {
    _proxyCollider = gameObject()->GetComponent<engine::Collider>();
}

bool CollisionProxy::enable() const {
    auto* c = _proxyCollider.Get();
    // A missing collider reads as disabled.
    return c && c->enabled();
}

void CollisionProxy::SetEnable(bool flag) {
    if (auto* c = _proxyCollider.Get()) c->SetEnabled(flag);
}

void CollisionProxy::OnCollisionEnter(const engine::Collision& collision) {
    if (CollisionEnter) CollisionEnter(collision);
}
void CollisionProxy::OnCollisionStay(const engine::Collision& collision) {
    if (CollisionStay) CollisionStay(collision);
}
void CollisionProxy::OnCollisionExit(const engine::Collision& collision) {
    if (CollisionExit) CollisionExit(collision);
}

}  // namespace game
