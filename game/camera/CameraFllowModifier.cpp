/*
 * Recomputes the look-at offset, on enabling and at each update, as followed position minus target
 * position, so that target plus offset gives the followed object.
 */
#include "game/camera/CameraFllowModifier.h"

#include "engine/scene/Transform.h"

namespace game {

CameraFllowModifier::CameraFllowModifier(engine::Transform* cur, engine::Transform* target)
    : curTrans(cur), tagretTrans(target) {}

void CameraFllowModifier::Follow() {
    engine::Transform* cur = curTrans.Get();
    engine::Transform* target = tagretTrans.Get();
    // If either object is gone, the last offset stays.
    if (cur && target) this->target = cur->position() - target->position();
}

void CameraFllowModifier::OnEnable() {
    Follow();
}

bool CameraFllowModifier::Update(CameraModifierStackProvider*, float) {
    Follow();
    return true;
}

}  // namespace game
