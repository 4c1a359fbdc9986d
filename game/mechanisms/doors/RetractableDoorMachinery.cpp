/*
 * Sets the animator flag "isOpen" through an AnimatorProxy when open and close messages arrive.
 * OnInit obtains the proxy for the mechanism's own object; while it is null, messages change
 * nothing.
 */
#include "game/mechanisms/doors/RetractableDoorMachinery.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/TypeBuilder.h"
#include "game/machinery/framework/AnimatorProxy.h"
#include "game/machinery/framework/MachineryDefine.h"

namespace game {

ENGINE_REGISTER(RetractableDoorMachinery, UniversalMachinery) {
    type.Handler(MachineryMessages::ButtonMachineryOpen, &RetractableDoorMachinery::ButtonMachineryOpen);
    type.Handler(MachineryMessages::ButtonMachineryClose, &RetractableDoorMachinery::ButtonMachineryClose);
}

void RetractableDoorMachinery::OnInit(PartManager* mgr, PartEntity* pe) {
    UniversalMachinery::OnInit(mgr, pe);
    animatorProxy = AnimatorProxy::Get(gameObject());
}

void RetractableDoorMachinery::ButtonMachineryOpen() {
    if (AnimatorProxy* proxy = animatorProxy.Get()) proxy->SetAnimatorBool("isOpen", true);
}

void RetractableDoorMachinery::ButtonMachineryClose() {
    if (AnimatorProxy* proxy = animatorProxy.Get()) proxy->SetAnimatorBool("isOpen", false);
}

void RetractableDoorMachinery::ResetAsync() {
    if (AnimatorProxy* proxy = animatorProxy.Get()) {
        // The flag is set after the animation is reset, so false is the last value written and a
        // door left open does not reopen from a stale flag.
        proxy->ResetAnimation();
        proxy->SetAnimatorBool("isOpen", false);
    }
    UniversalMachinery::ResetAsync();
}

}  // namespace game
