#include "game/machinery/signals/CheckStoneMachinery.h"

#include "engine/scene/TypeBuilder.h"
#include "game/machinery/signals/CheckPaperMachinery.h"

namespace game {

ENGINE_REGISTER(CheckStoneMachinery, UniversalMachinery) {
    type.Field("checkObject", &CheckStoneMachinery::checkObject);
}

void CheckStoneMachinery::OnTriggerStay(engine::Collider* other) {
    // Free under a stone ball, held still under any other.
    SetKinematicByBallKind(checkObject.Get(), other, "stone", false);
}

}  // namespace game
