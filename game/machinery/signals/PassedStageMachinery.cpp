/*
 * Both ways to the goal meet in the push handler, which stops control first and then reports the
 * stage as passed; a body other than the player does nothing on entry.
 */
#include "game/machinery/signals/PassedStageMachinery.h"

#include "engine/scene/TypeBuilder.h"
#include "game/machinery/framework/MachineryDefine.h"
#include "game/stage/StageManager.h"

namespace game {

ENGINE_REGISTER(PassedStageMachinery, BaseMachinery) {
    type.Handler(MachineryMessages::ButtonMachineryPush, &PassedStageMachinery::ButtonMachineryPush);
}

void PassedStageMachinery::OnTriggerEnter(engine::Collider* other) {
    if (MachineryTests::IsPlayer(other)) ButtonMachineryPush();
}

void PassedStageMachinery::ButtonMachineryPush() {
    StageManager& stage = StageManager::inst();
    stage.StopControl();
    stage.Passed();
}

}  // namespace game
