/*
 * Keeps a list of the magnetic bodies inside the scope trigger and pulls them towards this magnet
 * in the physics step. OnInit binds the scope proxy, whose enter and exit callbacks maintain the
 * list that FixedUpdate walks. The list holds rigidbodies rather than colliders, so a magnet made
 * of several colliders is pulled once.
 */
#include "game/mechanisms/forces/MagneticSameComponent.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "game/machinery/framework/TriggerProxy.h"
#include "game/mechanisms/forces/MathfHelper.h"

namespace game {

ENGINE_REGISTER(MagneticSameComponent, BaseMachinery) {
    type.Field("scopeDetection", &MagneticSameComponent::scopeDetection);
    type.Field("force", &MagneticSameComponent::force);
    type.Field("group", &MagneticSameComponent::group);
}

void MagneticSameComponent::OnInit(PartManager* mgr, PartEntity* pe) {
    BaseMachinery::OnInit(mgr, pe);
    TriggerProxy* scope = scopeDetection.Get();
    BindProxy(
        scope, [this](engine::Collider* other) { OnScopeEnter(other); }, nullptr,
        [this](engine::Collider* other) { OnScopeExit(other); });
}

void MagneticSameComponent::ResetAsync() {
    // Bodies gathered before the reset are no longer pulled until an enter callback lists them
    // again.
    _listMagnetic.clear();
    BaseMachinery::ResetAsync();
}

void MagneticSameComponent::OnScopeEnter(engine::Collider* other) {
    engine::Rigidbody* body = other ? other->attachedRigidbody() : nullptr;
    if (!body) return;
    auto* magnet = body->gameObject()->GetComponent<MagneticSameComponent>();
    // Masks 3 (binary 11) and 2 (binary 10) share a bit and match, while 1 and 2 do not. The pull
    // is one-sided: the other magnet pulls back only if its own list holds this body.
    if (!magnet || magnet == this || (magnet->group & group) == 0) return;
    // A body with several colliders can enter more than once, and a second entry would double its
    // pull.
    for (const auto& listed : _listMagnetic)
        if (listed.Get() == body) return;
    _listMagnetic.emplace_back(body);
}

void MagneticSameComponent::OnScopeExit(engine::Collider* other) {
    engine::Rigidbody* body = other ? other->attachedRigidbody() : nullptr;
    if (!body) return;
    _listMagnetic.erase(
        std::remove_if(_listMagnetic.begin(), _listMagnetic.end(),
                       [&](const engine::Ref<engine::Rigidbody>& r) { return r.Get() == body; }),
        _listMagnetic.end());
}

void MagneticSameComponent::FixedUpdate() {
    glm::vec3 here = transform()->position();
    for (const auto& listed : _listMagnetic) {
        engine::Rigidbody* body = listed.Get();
        // An entry whose reference reads null is skipped here and stays in the list until the next
        // reset.
        if (!body) continue;
        glm::vec3 direction;
        if (!MathfHelper::TryNormalize(here - body->position(), direction)) {
            // Two magnets on one spot have no direction to pull in.
            if (!_loggedCoincident)
                engine::Log::Warning("MagneticSameComponent",
                                     gameObject()->name() + ": a pulled body sits on the magnet; no pull");
            _loggedCoincident = true;
            continue;
        }
        // The direction has unit length, so the pull is equally strong at any distance.
        body->AddForce(direction * force);
    }
}

}  // namespace game
