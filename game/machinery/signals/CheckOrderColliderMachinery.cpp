/*
 * Extends the pad's messages with its place in the order and hides its marker on departure; the
 * marker is shown from outside through SetMarkerVisible.
 */
#include "game/machinery/signals/CheckOrderColliderMachinery.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"

namespace game {

ENGINE_REGISTER(CheckOrderColliderMachinery, CheckBoxCollderMachinery) {
    type.Field("id", &CheckOrderColliderMachinery::id);
}

engine::Transform* CheckOrderColliderMachinery::marker() const {
    engine::Transform* t = transform();
    if (t->childCount() == 0) return nullptr;
    engine::Transform* first = t->children()[0];
    return first->childCount() > 0 ? first->children()[0] : nullptr;
}

void CheckOrderColliderMachinery::SetMarkerVisible(bool visible) {
    if (engine::Transform* m = marker()) m->gameObject()->SetActive(visible);
}

void CheckOrderColliderMachinery::OnTargetEnter() {
    vector2 = glm::vec2(static_cast<float>(mask), static_cast<float>(id));
    SendToTarget(true, engine::Value(vector2));
}

// Sends the pair stored on arrival instead of reading `id` again, since `id` may be rewritten in
// between. A pad that arrived as 2 also leaves as 2.
void CheckOrderColliderMachinery::OnTargetLeave() {
    SetMarkerVisible(false);
    SendToTarget(false, engine::Value(vector2));
}

}  // namespace game
