/*
 * Turns a collision reported by the proxy into a new velocity for the ball, then plays the hit
 * animation. While that animation runs, _hitting makes OnCollision ignore further hits; the
 * animation's finish message or a reset clears it. Without an Animator on this object the flag
 * stays false, so hits are not held off.
 */
#include "game/mechanisms/forces/PassiveSpringMachinery.h"

#include <glm/geometric.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeBuilder.h"
#include "game/machinery/framework/AnimatorProxy.h"
#include "game/machinery/framework/MachineryDefine.h"
#include "game/machinery/framework/TriggerProxy.h"
#include "game/mechanisms/forces/MathfHelper.h"

namespace game {

ENGINE_REGISTER(PassiveSpringMachinery, UniversalMachinery) {
    type.Field("collisionProxy", &PassiveSpringMachinery::collisionProxy);
    type.Field("fixedElasticity", &PassiveSpringMachinery::fixedElasticity);
    type.Field("dynamicElasticity", &PassiveSpringMachinery::dynamicElasticity);
    type.Handler(MachineryMessages::OnAnimationHitFinished, &PassiveSpringMachinery::OnAnimationHitFinished);
}

void PassiveSpringMachinery::OnInit(PartManager* mgr, PartEntity* pe) {
    UniversalMachinery::OnInit(mgr, pe);
    BindProxy(collisionProxy.Get(), [this](const engine::Collision& collision) { OnCollision(collision); });
}

void PassiveSpringMachinery::ResetAsync() {
    _hitting = false;
    UniversalMachinery::ResetAsync();
}

void PassiveSpringMachinery::OnCollision(const engine::Collision& collision) {
    if (_hitting || !collision.gameObject || !collision.rigidbody) return;
    if (!collision.gameObject->CompareTag("Ball") && !collision.gameObject->CompareTag("FreeBall")) return;
    glm::vec3 sum(0.0f);
    for (const engine::ContactPoint& contact : collision.contacts) sum += contact.normal;
    glm::vec3 n;
    // Only the direction of the summed normals matters, so there is no division by the number of
    // contacts. An empty contact list also gives a zero sum and ends here.
    if (!MathfHelper::TryNormalize(sum, n)) {
        if (!_loggedNoNormal)
            engine::Log::Warning("PassiveSpringMachinery",
                                 gameObject()->name() + ": the contact normals cancel out; no bounce");
        _loggedNoNormal = true;
        return;
    }
    engine::Rigidbody* body = collision.rigidbody;
    glm::vec3 velocity = body->velocity();
    // d is the ball's speed along -n, and motion across n is kept. With n = (0, -1, 0), velocity
    // (0, 4, 0) and both elasticities 1, d is 4 and the new velocity is (0, 4 + 1 + 4, 0) = (0, 9,
    // 0).
    float d = glm::dot(velocity, -n);
    body->SetVelocity(velocity - n * (fixedElasticity + d * dynamicElasticity));
    if (gameObject()->GetComponent<engine::Animator>()) {
        // The flag is set only together with the animation, since the finish message is what
        // clears it; otherwise the spring would ignore hits until a reset.
        _hitting = true;
        AnimatorProxy::Get(gameObject())->PlayAnimation("hit", 0, 0.0f);
    }
}

void PassiveSpringMachinery::OnAnimationHitFinished() {
    _hitting = false;
}

}  // namespace game
