/*
 * Filters trigger contacts down to one chosen object and turns its arrival and departure into a
 * pair of opposite messages for the target. The trigger methods only decide whether the contact
 * matters; the virtual OnTargetEnter and OnTargetLeave choose the payload, and SendToTarget picks
 * the message name. A derived pad can thus change what is sent while keeping the filter and the
 * sending.
 */
#include "game/machinery/signals/CheckBoxCollderMachinery.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Messages.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"

namespace game {

ENGINE_REGISTER(CheckBoxCollderMachinery, UniversalMachinery) {
    type.Field("messageType", &CheckBoxCollderMachinery::messageType);
    type.Field("targetTS", &CheckBoxCollderMachinery::targetTS);
    type.Field("targetMachinery", &CheckBoxCollderMachinery::targetMachinery);
    type.Field("mask", &CheckBoxCollderMachinery::mask);
}

void CheckBoxCollderMachinery::CheckMachineryValid(MachineryReport& report) {
    if (static_cast<std::size_t>(messageType) >= ButtonMachineryOpenMessageNames.size())
        report.Problem("messageType", "messageType must be Push or Open");
}

// Compares transforms, so a collider on a child of the target does not match. With `targetTS`
// unset nothing matches.
bool CheckBoxCollderMachinery::IsTarget(const engine::Collider* other) const {
    engine::Transform* target = targetTS.Get();
    return other && target && other->transform() == target;
}

void CheckBoxCollderMachinery::OnTriggerEnter(engine::Collider* other) {
    if (IsTarget(other)) OnTargetEnter();
}

void CheckBoxCollderMachinery::OnTriggerExit(engine::Collider* other) {
    if (IsTarget(other)) OnTargetLeave();
}

void CheckBoxCollderMachinery::OnTargetEnter() {
    SendToTarget(true, engine::Value(engine::Mask{mask}));
}

void CheckBoxCollderMachinery::OnTargetLeave() {
    SendToTarget(false, engine::Value(engine::Mask{mask}));
}

// `messageType` serves as the index into both name tables. Index 0 adds on arrival and subtracts
// on departure; index 1 does the reverse.
void CheckBoxCollderMachinery::SendToTarget(bool open, const engine::Value& value) {
    const auto index = static_cast<std::size_t>(messageType);
    if (index >= ButtonMachineryOpenMessageNames.size()) {
        engine::Log::ErrorF("CheckBoxCollderMachinery", "'{}': messageType {} is not Push or Open",
                            gameObject()->name(), static_cast<int>(messageType));
        return;
    }
    BaseMachinery* target = targetMachinery.Get();
    if (!target) return;
    engine::BroadcastMessage(
        target->gameObject(),
        open ? ButtonMachineryOpenMessageNames[index] : ButtonMachineryCloseMessageNames[index], value);
}

}  // namespace game
