/*
 * Wraps the ball's rigid body and announces its changes of state. A ball is copied or taken from a
 * template, given its kind's physics by ApplayAttr(), and made current by SetCurrent();
 * SetStatic() freezes and frees it, and Destroy() ends it. Signal() carries the announcements to
 * the ball's own components and to the stage's mechanisms. Force and velocity calls do nothing
 * while no body is known.
 */
#include "game/ball/BallEntity.h"

#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Messages.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "game/data/StageHooks.h"
#include "game/machinery/framework/MachineryMessages.h"
#include "game/play/IStagePlay.h"

namespace game {

ENGINE_REGISTER(BallEntity, engine::Behaviour) {
    // A component's "type" key names its class in templates, so the kind is written "ballType".
    type.Field("ballType", &BallEntity::type);
    type.Field("sprite", &BallEntity::sprite);
}

engine::Rigidbody* BallEntity::rigidBody() const {
    return _rigidBody.Get();
}

void BallEntity::Awake() {
    _rigidBody = gameObject()->GetComponent<engine::Rigidbody>();
}

BallEntity* BallEntity::Instantiate(const BallEntity* source, engine::Transform* parent,
                                    bool worldPositionStays) {
    if (!source) return nullptr;
    engine::GameObject* copy = nullptr;
    if (worldPositionStays && parent) {
        // The source's world position and rotation are passed on explicitly; the other branch
        // leaves placement to the engine's parent overload.
        engine::Transform* st = source->transform();
        copy = engine::Instantiate(source->gameObject(), st->position(), st->rotation(), parent);
    } else {
        copy = engine::Instantiate(source->gameObject(), parent);
    }
    auto* ball = copy->GetComponent<BallEntity>();
    if (!ball) return nullptr;
    ball->type = source->type;
    ball->sprite = source->sprite;
    // The push factor is not a registered field, so it is carried over by hand.
    ball->_force = source->_force;
    // An inactive copy has not woken yet; find the body now so it can be set up at once.
    ball->_rigidBody = copy->GetComponent<engine::Rigidbody>();
    return ball;
}

void BallEntity::ApplayAttr(const BallAttribute& attr) {
    // The body is looked up again here because the ball may be set up before Awake() has run.
    if (!_rigidBody) _rigidBody = gameObject()->GetComponent<engine::Rigidbody>();
    if (auto* rb = _rigidBody.Get()) {
        rb->mass = attr.Mass;
        rb->drag = attr.Drag;
        rb->angularDrag = attr.AngularDrag;
    }
    _force = attr.Force;
    // Comes last, so the body is freed with its new mass and damping already in place.
    SetStatic(false);
}

void BallEntity::SetStatic(bool flag) {
    if (!_rigidBody) _rigidBody = gameObject()->GetComponent<engine::Rigidbody>();
    auto* rb = _rigidBody.Get();
    if (flag) {
        if (rb) {
            // The mode changes before the body turns kinematic, and on release changes back only
            // after it is dynamic, so this method never pairs a kinematic body with Continuous.
            rb->collisionDetectionMode = engine::CollisionDetectionMode::ContinuousSpeculative;
            rb->isKinematic = true;
            rb->SetVelocity(glm::vec3(0.0f));
            rb->SetAngularVelocity(glm::vec3(0.0f));
        }
        // Sent even when the ball has no body, and on each call with true, so receivers must bear
        // repeats. Freeing the ball sends nothing.
        Signal(MachineryMessages::OnBallDeactivate);
    } else if (rb) {
        rb->isKinematic = false;
        rb->collisionDetectionMode = engine::CollisionDetectionMode::Continuous;
    }
}

void BallEntity::SetCurrent() {
    // The ear moves to this ball before the message goes out, so sounds started by receivers are
    // already heard from it.
    if (StageHooks::listenerFollow) StageHooks::listenerFollow(this);
    Signal(MachineryMessages::OnBallActivate);
}

void BallEntity::Destroy(bool broadcastMessage) {
    engine::GameObject* go = gameObject();
    // A second call, for instance from a receiver of the message below, ends here once destruction
    // has begun.
    if (!go || go->IsDestroying()) return;
    // Receivers are told while the ball is still active and in place; deactivation and destruction
    // follow.
    if (broadcastMessage) Signal(MachineryMessages::OnBallDestroy);
    if (StageHooks::listenerRelease) StageHooks::listenerRelease(this);
    go->SetActive(false);
    engine::Destroy(go);
}

void BallEntity::AddForce(const glm::vec3& direction) {
    // The kind's factor scales the direction: length 1 gives a wooden ball a force of 20 and a
    // stone one 45. AddAditionalForce() applies its vector unscaled.
    if (auto* rb = _rigidBody.Get()) rb->AddForce(direction * _force);
}

void BallEntity::AddAditionalForce(const glm::vec3& force) {
    if (auto* rb = _rigidBody.Get()) rb->AddForce(force);
}

void BallEntity::SetVelocity(const glm::vec3& v) {
    if (auto* rb = _rigidBody.Get()) rb->SetVelocity(v);
}

glm::vec3 BallEntity::GetVelocity() const {
    auto* rb = _rigidBody.Get();
    return rb ? rb->velocity() : glm::vec3(0.0f);
}

void BallEntity::SetMaterial(const engine::MaterialPtr& material) {
    if (!material) return;
    if (auto* r = gameObject()->GetComponent<engine::MeshRenderer>())
        r->SetMaterial(std::make_shared<engine::Material>(*material));
}

void BallEntity::Signal(const char* name) {
    engine::Value self(static_cast<engine::Object*>(this));
    // The ball itself is the message argument, and objects with no handler are fine.
    engine::BroadcastMessage(gameObject(), name, self, engine::SendMessageOptions::DontRequireReceiver);
    if (IStagePlay::HasInstance())
        IStagePlay::inst().BoardcastMessageToMachinery(name, self,
                                                       engine::SendMessageOptions::DontRequireReceiver);
}

}  // namespace game
