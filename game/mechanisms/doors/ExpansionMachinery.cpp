/*
 * Drives one animator flag, "expansion", from the open and close messages. The animator is looked
 * up on the mechanism's own object in OnInit; without one, the messages do nothing.
 */
#include "game/mechanisms/doors/ExpansionMachinery.h"

#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeBuilder.h"
#include "game/machinery/framework/MachineryDefine.h"

namespace game {

ENGINE_REGISTER(ExpansionMachinery, UniversalMachinery) {
    type.Handler(MachineryMessages::ButtonMachineryOpen, &ExpansionMachinery::ButtonMachineryOpen);
    type.Handler(MachineryMessages::ButtonMachineryClose, &ExpansionMachinery::ButtonMachineryClose);
}

void ExpansionMachinery::OnInit(PartManager* mgr, PartEntity* pe) {
    UniversalMachinery::OnInit(mgr, pe);
    _animator = gameObject()->GetComponent<engine::Animator>();
}

void ExpansionMachinery::ButtonMachineryOpen() {
    if (engine::Animator* animator = _animator.Get()) animator->SetBool("expansion", true);
}

void ExpansionMachinery::ButtonMachineryClose() {
    if (engine::Animator* animator = _animator.Get()) animator->SetBool("expansion", false);
}

// Folds the part whatever message came last, since the flag would otherwise keep its value across
// the reset.
void ExpansionMachinery::ResetAsync() {
    UniversalMachinery::ResetAsync();
    if (engine::Animator* animator = _animator.Get()) animator->SetBool("expansion", false);
}

}  // namespace game
