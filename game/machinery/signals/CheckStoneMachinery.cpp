#include "game/machinery/signals/CheckStoneMachinery.h"

#include "engine/scene/TypeBuilder.h"
#include "game/machinery/signals/CheckPaperMachinery.h"

namespace game {

ENGINE_REGISTER(CheckStoneMachinery, UniversalMachinery) {
    type.Field("checkObject", &CheckStoneMachinery::checkObject);
}

void CheckStoneMachinery::OnTriggerStay(engine::Collider* other) {
    // Stone frees it: non-kinematic for stone, kinematic otherwise.
    HoldUnlessBallKind(checkObject.Get(), other, "stone", true);
}

}  // namespace game
