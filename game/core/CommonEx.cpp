/*
 * Places and clears scene objects; a null target is ignored.
 */
#include "game/core/CommonEx.h"

namespace game {

void CommonEx::SetDefault(engine::Transform* target, engine::Transform* parent) {
    if (!target) return;
    if (parent) target->SetParent(parent, true);
    target->SetPositionAndRotation(glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void CommonEx::ClearAllChild(engine::Transform* target) {
    if (!target) return;
    // Counts down so that the indices still to visit stay valid even if a destroyed child leaves
    // the list at once.
    for (int i = target->childCount() - 1; i >= 0; --i) {
        engine::GameObject* child = target->GetChild(i)->gameObject();
        child->SetActive(false);
        engine::Destroy(child);
    }
}

}  // namespace game
