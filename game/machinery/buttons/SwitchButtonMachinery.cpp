/*
 * Drives a three-position switch from one signed count, _counter. Entering the open side or
 * leaving the close side adds one; leaving the open side or entering the close side takes one off.
 * Above zero means open, below zero closed, and zero stopped. With an animator, opening and
 * closing take effect when the animation's end event arrives; stopping takes effect at once.
 */
#include "game/machinery/buttons/SwitchButtonMachinery.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeBuilder.h"
#include "game/machinery/buttons/MachinerySound.h"
#include "game/machinery/framework/TriggerProxy.h"

namespace game {

ENGINE_REGISTER(SwitchButtonMachinery, ButtonMachinery) {
    type.Field("disableStopMessage", &SwitchButtonMachinery::disableStopMessage);
    type.Field("triggerOpen", &SwitchButtonMachinery::triggerOpen);
    type.Field("triggerClose", &SwitchButtonMachinery::triggerClose);
    type.Handler("OnAnimatorOpened", &SwitchButtonMachinery::OnAnimatorOpened);
    type.Handler("OnAnimatorClosed", &SwitchButtonMachinery::OnAnimatorClosed);
    type.Handler("OnPlayOpeningMusicEffect", &SwitchButtonMachinery::OnPlayOpeningMusicEffect);
    type.Handler("OnPlayClosingMusicEffect", &SwitchButtonMachinery::OnPlayClosingMusicEffect);
}

void SwitchButtonMachinery::OnInit(PartManager* mgr, PartEntity* pe) {
    ButtonMachinery::OnInit(mgr, pe);
    TriggerProxy* open = triggerOpen.Get();
    TriggerProxy* close = triggerClose.Get();
    if (!open || !close) {
        // A missing proxy is logged and initialization goes on, so the fault shows up as an error
        // and not as a halt.
        engine::Log::ErrorF("SwitchButtonMachinery", "'{}' needs both its open and its close proxy",
                            gameObject()->name());
    }
    // The lambdas call the virtual handlers, so a derived switch changes the behaviour by
    // overriding them and need not bind again.
    BindProxy(
        open, [this](engine::Collider* c) { OnOpenTriggerEnter(c); }, nullptr,
        [this](engine::Collider* c) { OnOpenTriggerExit(c); });
    BindProxy(
        close, [this](engine::Collider* c) { OnCloseTriggerEnter(c); }, nullptr,
        [this](engine::Collider* c) { OnCloseTriggerExit(c); });
}

// Starts at the middle whatever startState holds: the count and the state must agree, and a count
// of 0 means stopped.
void SwitchButtonMachinery::ResetAnimation() {
    state = SwitchButtonState::Stoped;
    _counter = 0;
    Play("stoped");
}

void SwitchButtonMachinery::EnableButton(bool value) {
    if (TriggerProxy* open = triggerOpen.Get()) open->SetTiggerEnabled(value);
    if (TriggerProxy* close = triggerClose.Get()) close->SetTiggerEnabled(value);
}

void SwitchButtonMachinery::OnOpenTriggerEnter(engine::Collider* collider) {
    if (!entity() || !acceptCollider(collider) || !UseArticle()) return;
    CounterUp();
}

// Leaving the close side undoes the step its entry took, for example -1 back to 0, which stops the
// switch.
void SwitchButtonMachinery::OnCloseTriggerExit(engine::Collider*) {
    if (!entity()) return;
    CounterUp();
}

void SwitchButtonMachinery::OnOpenTriggerExit(engine::Collider*) {
    if (!entity()) return;
    CounterDown();
}

void SwitchButtonMachinery::OnCloseTriggerEnter(engine::Collider* collider) {
    if (!entity() || !acceptCollider(collider) || !UseArticle()) return;
    CounterDown();
}

// From 0, a body entering the open side gives 1 and opens; a second gives 2 and plays "opening"
// again. A rise from -2 to -1 matches neither branch, so the switch stays closed while one body
// still holds that side.
void SwitchButtonMachinery::CounterUp() {
    ++_counter;
    if (_counter > 0) {
        if (animator) {
            Play("opening");  // its end raises OnAnimatorOpened
        } else {
            // Without an animator no end event would come, so the handler is called directly;
            // otherwise the open step would be lost.
            OnAnimatorOpened();
        }
    } else if (_counter == 0) {
        state = SwitchButtonState::Stoped;
        Play("closeToStoping");
        OnButtonStop();
    }
}

// Mirrors CounterUp: 1 to 0 stops, 0 to -1 closes, and 2 to 1 does nothing because the open side
// is still held.
void SwitchButtonMachinery::CounterDown() {
    --_counter;
    if (_counter == 0) {
        state = SwitchButtonState::Stoped;
        Play("openToStoping");
        OnButtonStop();
    } else if (_counter < 0) {
        if (animator) {
            Play("closing");  // its end raises OnAnimatorClosed
        } else {
            OnAnimatorClosed();
        }
    }
}

void SwitchButtonMachinery::OnButtonStop() {
    // The flag silences the message alone; the state and the animation have already changed in the
    // caller.
    if (!disableStopMessage) Deliver(MachineryMessages::ButtonMachineryStop, true);
}

// Until this runs, state keeps its earlier value, so currentState() can still say Stoped while
// "opening" plays. It is set before OnButtonOpen so that code run from there sees the new state.
void SwitchButtonMachinery::OnAnimatorOpened() {
    state = SwitchButtonState::Opened;
    OnButtonOpen();
}

void SwitchButtonMachinery::OnAnimatorClosed() {
    state = SwitchButtonState::Closed;
    OnButtonClose();
}

void SwitchButtonMachinery::OnPlayOpeningMusicEffect() {
    PlayMachinerySound(this, "PushingButton");
}

void SwitchButtonMachinery::OnPlayClosingMusicEffect() {
    PlayMachinerySound(this, "ClosingButton");
}

}  // namespace game
