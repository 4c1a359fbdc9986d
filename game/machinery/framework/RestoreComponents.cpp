/*
 * Each component holds one saved state, which Save overwrites and Restore writes back. Save has to
 * come first: without it Restore applies the field defaults, such as a zero position or a disabled
 * renderer. The static pair on the transform component runs the same step over a whole hierarchy.
 */
#include "game/machinery/framework/RestoreComponents.h"

#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"

namespace game {

ENGINE_REGISTER(RestoreTransformComponent, engine::Behaviour) {}
ENGINE_REGISTER(RestoreMeshRendererComponent, engine::Behaviour) {}
ENGINE_REGISTER(RestoreKinematicComponent, engine::Behaviour) {}

void RestoreTransformComponent::Save() {
    engine::Transform* t = transform();
    // An object without a parent leaves the earlier saved parent in place.
    if (engine::Transform* parent = t->parent()) _parentTs = parent;
    _position = t->localPosition();
    _rotation = t->localRotation();
    _scale = t->localScale();
}

void RestoreTransformComponent::Restore() {
    engine::Transform* t = transform();
    // The parent comes first because the saved values are local to it; whatever the move does to
    // them is overwritten below.
    if (engine::Transform* parent = _parentTs.Get(); parent && t->parent() != parent)
        t->SetParent(parent, false);
    // Otherwise the body would carry its speed from before the reset away from the restored place.
    if (auto* rb = gameObject()->GetComponent<engine::Rigidbody>()) {
        rb->SetVelocity(glm::vec3(0.0f));
        rb->SetAngularVelocity(glm::vec3(0.0f));
    }
    t->SetLocalScale(_scale);
    t->SetLocalRotation(_rotation);
    t->SetLocalPosition(_position);
}

void RestoreTransformComponent::SaveAll(engine::GameObject* root) {
    if (!root) return;
    for (auto* r : root->GetComponentsInChildren<RestoreTransformComponent>(true)) r->Save();
}

void RestoreTransformComponent::RestoreAll(engine::GameObject* root) {
    if (!root) return;
    for (auto* r : root->GetComponentsInChildren<RestoreTransformComponent>(true)) r->Restore();
}

void RestoreMeshRendererComponent::Awake() {
    meshRenderer = gameObject()->GetComponent<engine::MeshRenderer>();
}

engine::MeshRenderer* RestoreMeshRendererComponent::Renderer() {
    // Looks again when Awake has not run yet or found no renderer, so Save and Restore do not
    // depend on it.
    if (!meshRenderer) meshRenderer = gameObject()->GetComponent<engine::MeshRenderer>();
    return meshRenderer.Get();
}

void RestoreMeshRendererComponent::Save() {
    if (auto* r = Renderer()) rendererEnable = r->enabled();
}

void RestoreMeshRendererComponent::Restore() {
    if (auto* r = Renderer()) r->SetEnabled(rendererEnable);
}

void RestoreMeshRendererComponent::SetRendererEnable(bool flag) {
    if (auto* r = Renderer()) r->SetEnabled(flag);
}

void RestoreKinematicComponent::Save() {
    auto* rb = gameObject()->GetComponent<engine::Rigidbody>();
    // No body is saved as not kinematic, and Restore gives that value to a body added since.
    isKinematic = rb ? rb->isKinematic : false;
}

void RestoreKinematicComponent::Restore() {
    if (auto* rb = gameObject()->GetComponent<engine::Rigidbody>()) rb->isKinematic = isKinematic;
}

}  // namespace game
