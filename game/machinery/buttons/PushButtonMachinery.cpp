/*
 * Feeds presses and releases from two sources into one path: the button's own volume and its open
 * and close proxies end in the base's DoTriggerEnter and DoTriggerExit. The recover mode chooses
 * the state a reset returns to. The sounds start from animation events, which find their handlers
 * by the names registered here.
 */
#include "game/machinery/buttons/PushButtonMachinery.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeBuilder.h"
#include "game/machinery/buttons/MachinerySound.h"
#include "game/machinery/framework/TriggerProxy.h"

namespace game {

ENGINE_REGISTER(PushButtonMachinery, ButtonMachinery) {
    type.Field("recoverMode", &PushButtonMachinery::recoverMode);
    type.Field("triggerOpen", &PushButtonMachinery::triggerOpen);
    type.Field("triggerClose", &PushButtonMachinery::triggerClose);
    type.Handler("OnPlayPushButtonMusicEffect", &PushButtonMachinery::OnPlayPushButtonMusicEffect);
    type.Handler("OnPlayCloseButtonMusicEffect", &PushButtonMachinery::OnPlayCloseButtonMusicEffect);
}

void PushButtonMachinery::OnInit(PartManager* mgr, PartEntity* pe) {
    ButtonMachinery::OnInit(mgr, pe);
    BindProxy(triggerOpen.Get(), [this](engine::Collider* c) { DoTriggerEnter(c); });
    // Entering the close proxy is what releases the button, so its enter callback runs
    // DoTriggerExit.
    BindProxy(triggerClose.Get(), [this](engine::Collider* c) { DoTriggerExit(c); });
}

void PushButtonMachinery::OnTriggerEnter(engine::Collider* other) {
    DoTriggerEnter(other);
}

void PushButtonMachinery::OnTriggerExit(engine::Collider* other) {
    DoTriggerExit(other);
}

void PushButtonMachinery::ResetAnimation() {
    // A toggling button goes back to its configured start state; the other modes begin released. A
    // state other than Opened shows as "closed", so a Stoped start keeps that state but looks
    // closed.
    state = recoverMode == ButtonMachineryRecover::Switch ? startState : SwitchButtonState::Closed;
    triggerCounter = 0;
    Play(state == SwitchButtonState::Opened ? "opened" : "closed");
}

// Switches the volume and the proxies together, so a disabled button cannot still be pressed
// through a proxy.
void PushButtonMachinery::EnableButton(bool value) {
    if (auto* own = gameObject()->GetComponent<engine::Collider>()) own->SetEnabled(value);
    if (TriggerProxy* open = triggerOpen.Get()) open->SetTiggerEnabled(value);
    if (TriggerProxy* close = triggerClose.Get()) close->SetTiggerEnabled(value);
}

void PushButtonMachinery::OnPlayPushButtonMusicEffect() {
    PlayMachinerySound(this, "PushingButton");
}

void PushButtonMachinery::OnPlayCloseButtonMusicEffect() {
    PlayMachinerySound(this, "ClosingButton");
}

}  // namespace game
