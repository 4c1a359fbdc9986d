/*
 * Switches an animator between two named states. Messages, trigger events, OnInit and Activate all
 * lead to Show, which records the wanted side in _opened and plays the matching state. OnInit and
 * Activate both return to the side set by entryOpened, so what happened earlier does not carry
 * over into an activation. The two sound handlers leave that state alone.
 */
#include "game/machinery/guides/AnimationSwitchMachinery.h"

#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeBuilder.h"
#include "game/machinery/buttons/MachinerySound.h"
#include "game/machinery/framework/MachineryMessages.h"

namespace game {

ENGINE_REGISTER(AnimationSwitchMachinery, BaseMachinery) {
    type.Field("closeAction", &AnimationSwitchMachinery::closeAction);
    type.Field("openAction", &AnimationSwitchMachinery::openAction);
    type.Field("entryOpened", &AnimationSwitchMachinery::entryOpened);
    type.Field("layer", &AnimationSwitchMachinery::layer);
    // Handlers are registered by message name: the first two let a button drive the switch, and
    // the last two are reached by the strings that the clips' events must match exactly.
    type.Handler(MachineryMessages::ButtonMachineryOpen, &AnimationSwitchMachinery::ButtonMachineryOpen);
    type.Handler(MachineryMessages::ButtonMachineryClose, &AnimationSwitchMachinery::ButtonMachineryClose);
    type.Handler("OnPlayOpeningMusicEffect", &AnimationSwitchMachinery::OnPlayOpeningMusicEffect);
    type.Handler("OnPlayClosingMusicEffect", &AnimationSwitchMachinery::OnPlayClosingMusicEffect);
}

void AnimationSwitchMachinery::CheckMachineryValid(MachineryReport& report) {
    // The animator has to sit on this same object, since OnInit and Activate look for it nowhere
    // else.
    if (!gameObject()->GetComponent<engine::Animator>()) report.Problem("", "has no animator to play");
    if (openAction.empty()) report.Problem("openAction", "is empty");
    if (closeAction.empty()) report.Problem("closeAction", "is empty");
}

void AnimationSwitchMachinery::Show(bool open) {
    // Set before the animator is checked, so opened() reports the requested side even when there
    // is no animator or the state name is empty and nothing plays.
    _opened = open;
    engine::Animator* a = animator.Get();
    const std::string& state = open ? openAction : closeAction;
    if (a && !state.empty()) a->Play(state, layer);
}

void AnimationSwitchMachinery::OnInit(PartManager* mgr, PartEntity* pe) {
    BaseMachinery::OnInit(mgr, pe);
    animator = gameObject()->GetComponent<engine::Animator>();
    Show(entryOpened);
}

void AnimationSwitchMachinery::Activate() {
    // Looked up again, so an animator added or replaced since OnInit is the one that plays.
    animator = gameObject()->GetComponent<engine::Animator>();
    Show(entryOpened);
    BaseMachinery::Activate();
}

void AnimationSwitchMachinery::OnTriggerEnter(engine::Collider*) {
    if (entity()) Show(true);
}

void AnimationSwitchMachinery::OnTriggerExit(engine::Collider*) {
    // Nothing counts the colliders inside: if two are in the volume, the first to leave already
    // plays the close state. Events are ignored while there is no entity.
    if (entity()) Show(false);
}

void AnimationSwitchMachinery::ButtonMachineryOpen() {
    Show(true);
}

void AnimationSwitchMachinery::ButtonMachineryClose() {
    Show(false);
}

void AnimationSwitchMachinery::OnPlayOpeningMusicEffect() {
    PlayMachinerySound(this, "OpenDoor");
}

void AnimationSwitchMachinery::OnPlayClosingMusicEffect() {
    PlayMachinerySound(this, "ClosingButton");
}

}  // namespace game
