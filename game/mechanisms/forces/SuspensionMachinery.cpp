/*
 * Lifts a plane in small steps as the weights above it fall away. CollectWeights, run on init and
 * after a reset, lists the bodies under "Heavys" and splits the lift evenly among them.
 * FixedUpdate drops the weights that have sunk below the plane and moves it by the lift the
 * remaining ones do not cancel. UpdatePosition gates this: CollectWeights switches it on and
 * reaching the target height switches it off.
 */
#include "game/mechanisms/forces/SuspensionMachinery.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "game/mechanisms/forces/MathfHelper.h"

namespace game {

ENGINE_REGISTER(SuspensionMachinery, UniversalMachinery) {
    type.Field("buoyance", &SuspensionMachinery::buoyance);
    type.Field("upRange", &SuspensionMachinery::upRange);
}

void SuspensionMachinery::OnInit(PartManager* mgr, PartEntity* pe) {
    UniversalMachinery::OnInit(mgr, pe);
    engine::GameObject* instance = machineryInstance.Get();
    engine::Transform* bottom = instance ? instance->transform()->Find("BottomPlane") : nullptr;
    plane = bottom ? bottom->gameObject()->GetComponent<engine::Rigidbody>() : nullptr;
    if (engine::Rigidbody* body = plane.Get()) {
        // The start and target are taken here and not on a reset, so the range stays tied to where
        // the plane stood at init.
        startPosition = body->position();
        targetPosition = startPosition + glm::vec3(0.0f, upRange, 0.0f);
    } else {
        engine::Log::Warning("SuspensionMachinery",
                             gameObject()->name() + ": no \"BottomPlane\" body to lift");
    }
    CollectWeights();
}

void SuspensionMachinery::ResetAsync() {
    UniversalMachinery::ResetAsync();
    // Weights removed from the list during the last run have to be found again, or they would no
    // longer hold the plane.
    CollectWeights();
}

void SuspensionMachinery::CollectWeights() {
    rigidbodies.clear();
    engine::GameObject* instance = machineryInstance.Get();
    engine::Transform* heavys = instance ? instance->transform()->Find("Heavys") : nullptr;
    if (heavys)
        for (engine::Rigidbody* body : heavys->gameObject()->GetComponentsInChildren<engine::Rigidbody>())
            rigidbodies.emplace_back(body);
    _heavyCount = static_cast<int>(rigidbodies.size());
    if (_heavyCount > 0) {
        // The share stays fixed until the next collection: buoyance 5 with 4 weights gives 1.25
        // each, so the lift is 0 with all four in place.
        singleForce = buoyance / static_cast<float>(_heavyCount);
    } else {
        // Nothing holds the plane down: it gets the whole lift from the start.
        engine::Log::Warning("SuspensionMachinery",
                             gameObject()->name() + ": no weights under \"Heavys\"; the plane rises at once");
        singleForce = 0.0f;
    }
    UpdatePosition = true;
}

void SuspensionMachinery::FixedUpdate() {
    if (!UpdatePosition) return;
    engine::Rigidbody* body = plane.Get();
    if (!body) return;
    glm::vec3 position = body->position();
    if (position.y >= targetPosition.y) UpdatePosition = false;  // this step still runs
    // A removed weight does not count again before the next collection, even if it ends up above
    // the plane later. A reference that reads null counts as fallen.
    rigidbodies.erase(std::remove_if(rigidbodies.begin(), rigidbodies.end(),
                                     [&](const engine::Ref<engine::Rigidbody>& weight) {
                                         engine::Rigidbody* w = weight.Get();
                                         return !w || w->position().y < position.y;
                                     }),
                      rigidbodies.end());
    _heavyCount = static_cast<int>(rigidbodies.size());
    // With one of those four weights gone and a step of 0.02 s, the plane rises 0.02 * (5 - 3.75)
    // = 0.025. The lower bound of 0 keeps a rounding error from pushing it down.
    upForce = std::max(
        engine::Time::fixedDeltaTime * (buoyance - singleForce * static_cast<float>(_heavyCount)), 0.0f);
    // The start and target share x and z, so the clamp also undoes sideways drift, besides
    // stopping y at the target.
    curPosition =
        MathfHelper::Vector3Clamp(position + glm::vec3(0.0f, upForce, 0.0f), startPosition, targetPosition);
    body->MovePosition(curPosition);
}

}  // namespace game
