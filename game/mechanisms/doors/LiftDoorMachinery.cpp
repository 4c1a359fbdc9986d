/*
 * Slides the instance's "Door" child by offset with a tween when a push arrives. _isOpen lets only
 * the first push through until ResetAsync clears it and returns the door to the local position
 * stored in OnInit.
 */
#include "game/mechanisms/doors/LiftDoorMachinery.h"

#include "engine/anim/Tweens.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "game/data/StageHooks.h"
#include "game/machinery/framework/MachineryDefine.h"

namespace game {

ENGINE_REGISTER(LiftDoorMachinery, UniversalMachinery) {
    type.Field("offset", &LiftDoorMachinery::offset);
    type.Field("openTime", &LiftDoorMachinery::openTime);
    type.Handler(MachineryMessages::ButtonMachineryPush, &LiftDoorMachinery::ButtonMachineryPush);
}

void LiftDoorMachinery::OnInit(PartManager* mgr, PartEntity* pe) {
    UniversalMachinery::OnInit(mgr, pe);
    engine::GameObject* instance = machineryInstance.Get();
    door = instance ? instance->transform()->Find("Door") : nullptr;
    // Taken before any push moves the door; a reset has no other record of the closed position.
    if (engine::Transform* d = door.Get()) originPos = d->localPosition();
}

void LiftDoorMachinery::ButtonMachineryPush() {
    engine::Transform* d = door.Get();
    if (_isOpen || !d) return;
    _isOpen = true;
    doorTweener.Kill();
    // The tween is tied to the door: it stops quietly if the door goes.
    doorTweener = OwnTween(engine::Tweens::LocalMove(d, d->localPosition() + offset, openTime)
                               .SetEase(engine::Ease::InOutSine)
                               .SetTarget(d));
    if (StageHooks::playEffectAtPosition)
        StageHooks::playEffectAtPosition("OpenDoor", d->position(), false, 0.5f, 3);
}

void LiftDoorMachinery::ResetAsync() {
    // The tween has to end before the position is restored, or it would carry the door off again.
    doorTweener.Kill();
    doorTweener = engine::Tween();
    _isOpen = false;
    if (engine::Transform* d = door.Get()) d->SetLocalPosition(originPos);
    UniversalMachinery::ResetAsync();
}

void LiftDoorMachinery::Clear() {
    UniversalMachinery::Clear();
    doorTweener.Kill();
}

void LiftDoorMachinery::OnDestroy() {
    doorTweener.Kill();
    UniversalMachinery::OnDestroy();
}

}  // namespace game
