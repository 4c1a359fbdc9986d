/*
 * Every change goes through Show, which sets both lists in one call. Activation shows, whatever
 * hideMode says; hideMode swaps the meaning of the open and close messages but not of the ball's
 * entry and exit.
 */
#include "game/machinery/signals/VisibleMachinery.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/TypeBuilder.h"
#include "game/machinery/framework/MachineryDefine.h"

namespace game {

ENGINE_REGISTER(VisibleMachinery, BaseMachinery) {
    type.Field("hideMode", &VisibleMachinery::hideMode);
    type.Field("leaveUndo", &VisibleMachinery::leaveUndo);
    type.Field("visibleObjects", &VisibleMachinery::visibleObjects);
    type.Field("hideObjects", &VisibleMachinery::hideObjects);
    type.Handler(MachineryMessages::ButtonMachineryOpen, &VisibleMachinery::ButtonMachineryOpen);
    type.Handler(MachineryMessages::ButtonMachineryClose, &VisibleMachinery::ButtonMachineryClose);
}

void VisibleMachinery::Show(bool show) {
    // An object in both lists ends with the second loop's setting, so showing leaves it inactive.
    for (auto& o : visibleObjects)
        if (engine::GameObject* go = o.Get()) go->SetActive(show);
    for (auto& o : hideObjects)
        if (engine::GameObject* go = o.Get()) go->SetActive(!show);
}

void VisibleMachinery::Activate() {
    BaseMachinery::Activate();
    Show(true);
}

void VisibleMachinery::ButtonMachineryOpen() {
    Show(!hideMode);
}

void VisibleMachinery::ButtonMachineryClose() {
    Show(hideMode);
}

void VisibleMachinery::OnTriggerEnter(engine::Collider* other) {
    if (MachineryTests::IsBall(other)) Show(false);
}

void VisibleMachinery::OnTriggerExit(engine::Collider* other) {
    // Without leaveUndo the visible set stays hidden after the ball leaves, until a message or an
    // activation shows it.
    if (MachineryTests::IsBall(other) && leaveUndo) Show(true);
}

}  // namespace game
