/*
 * Collects mask bits in `sum`, compares the result with `targetSum` and answers each input through
 * SendResult. `isActivity` remembers the outcome between inputs, and derived checks share it
 * together with `sum`.
 */
#include "game/machinery/signals/CheckMangerMachinery.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Messages.h"
#include "engine/scene/TypeBuilder.h"

namespace game {

ENGINE_REGISTER(CheckMangerMachinery, UniversalMachinery) {
    type.Field("messageType", &CheckMangerMachinery::messageType);
    type.Field("targetMachinery", &CheckMangerMachinery::targetMachinery);
    type.Field("targetSum", &CheckMangerMachinery::targetSum);
    type.Handler(MachineryMessages::ButtonMachinerySummator, &CheckMangerMachinery::ButtonMachinerySummator);
    type.Handler(MachineryMessages::ButtonMachinerySubtracter,
                 &CheckMangerMachinery::ButtonMachinerySubtracter);
}

void CheckMangerMachinery::CheckMachineryValid(MachineryReport& report) {
    const auto index = static_cast<std::size_t>(messageType);
    if (index >= ButtonMachineryOpenMessageNames.size())
        report.Problem("messageType", "messageType must be Push, Open or Close");
}

// Bits are merged, not added up, so the same mask arriving twice counts once. With a `targetSum`
// of 3, mask 1 gives 1 and sends the close name; mask 2 then gives 3 and sends the open name.
void CheckMangerMachinery::ButtonMachinerySummator(engine::Mask mask) {
    sum |= mask.bits;
    bool open;
    if (targetSum <= static_cast<float>(sum)) {
        isActivity = true;
        open = true;
    } else {
        open = isActivity;
    }
    SendResult(open, engine::Value(mask));
}

// One removal clears the bit however many sources had set it. At or above the target the earlier
// state is kept: with a `targetSum` of 0 and no addition so far, the answer is still the close
// name.
void CheckMangerMachinery::ButtonMachinerySubtracter(engine::Mask mask) {
    sum &= ~mask.bits;
    bool open;
    if (targetSum > static_cast<float>(sum)) {
        isActivity = false;
        open = false;
    } else {
        open = isActivity;
    }
    SendResult(open, engine::Value(mask));
}

void CheckMangerMachinery::SendResult(bool open, const engine::Value& value) {
    const auto index = static_cast<std::size_t>(messageType);
    if (index >= ButtonMachineryOpenMessageNames.size()) {
        engine::Log::ErrorF("CheckMangerMachinery", "'{}': messageType {} is not Push, Open or Close",
                            gameObject()->name(), static_cast<int>(messageType));
        return;
    }
    BaseMachinery* target = targetMachinery.Get();
    if (!target) return;
    const char* name =
        open ? ButtonMachineryOpenMessageNames[index] : ButtonMachineryCloseMessageNames[index];
    // The payload is the mask of the latest input, not the whole sum.
    engine::BroadcastMessage(target->gameObject(), name, value);
}

void CheckMangerMachinery::ResetAsync() {
    isActivity = false;
    sum = 0;
    UniversalMachinery::ResetAsync();
}

}  // namespace game
