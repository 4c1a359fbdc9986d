/*
 * Counts the pauses this mechanism has put on the ball controller and gives back at most that
 * many. A ball entering and an open message each add one, a ball leaving and a close message each
 * take one away. With the ball inside and an open message received the count is 2, so it takes
 * both the exit and a close before this mechanism lets go.
 */
#include "game/machinery/signals/DisableControllMachinery.h"

#include "engine/scene/TypeBuilder.h"
#include "game/ball/BallController.h"
#include "game/machinery/framework/MachineryDefine.h"
#include "game/stage/StageManager.h"

namespace game {

ENGINE_REGISTER(DisableControllMachinery, BaseMachinery) {
    type.Handler(MachineryMessages::ButtonMachineryOpen, &DisableControllMachinery::ButtonMachineryOpen);
    type.Handler(MachineryMessages::ButtonMachineryClose, &DisableControllMachinery::ButtonMachineryClose);
}

void DisableControllMachinery::Pause() {
    BallController* controller = StageManager::inst().ballController.get();
    if (!controller) return;
    controller->pauseControl();
    ++_pauses;
}

void DisableControllMachinery::Resume() {
    if (_pauses <= 0) return;
    // Counted down even when the controller is gone, so no pause stays on the books.
    --_pauses;
    if (BallController* controller = StageManager::inst().ballController.get()) controller->resumeControl();
}

// The controller's start after a reset frees every pause: ours are gone with it.
void DisableControllMachinery::ResetAsync() {
    _pauses = 0;
    BaseMachinery::ResetAsync();
}

void DisableControllMachinery::Clear() {
    _pauses = 0;
    BaseMachinery::Clear();
}

void DisableControllMachinery::OnTriggerEnter(engine::Collider* other) {
    if (MachineryTests::IsBall(other)) Pause();
}

void DisableControllMachinery::OnTriggerExit(engine::Collider* other) {
    if (MachineryTests::IsBall(other)) Resume();
}

void DisableControllMachinery::ButtonMachineryOpen() {
    Pause();
}

void DisableControllMachinery::ButtonMachineryClose() {
    Resume();
}

}  // namespace game
