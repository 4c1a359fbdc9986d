/*
 * Implements mechanisms that act on other objects around a reset: moving a saved place forward,
 * passing resets and activation on to listed mechanisms, and swapping objects as resets add up.
 * Targets are held as Refs and looked up at each use, so one that has gone is skipped. Overrides
 * of the lifecycle calls also run the base version.
 */
#include "game/machinery/framework/ResetMachineries.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeBuilder.h"
#include "game/machinery/framework/MachineryMessages.h"
#include "game/machinery/framework/RestoreComponents.h"
#include "game/play/MachineryPart.h"

namespace game {

ENGINE_REGISTER(EnterSaveTransformMachinery, BaseMachinery) {
    type.Field("machineryInstance", &EnterSaveTransformMachinery::machineryInstance);
}
ENGINE_REGISTER(ResetAgentMachinery, BaseMachinery) {
    type.Field("machineries", &ResetAgentMachinery::machineries);
}
ENGINE_REGISTER(ResetTargetsMachinery, BaseMachinery) {
    type.Field("machineries", &ResetTargetsMachinery::machineries);
    type.Handler(MachineryMessages::ButtonMachineryOpen, &ResetTargetsMachinery::ButtonMachineryOpen);
}
ENGINE_REGISTER(VisibleOnResetMachinery, BaseMachinery) {
    type.Field("resetStepCount", &VisibleOnResetMachinery::resetStepCount);
    type.Field("visuallyObjects", &VisibleOnResetMachinery::visuallyObjects);
    type.Field("hidedObjects", &VisibleOnResetMachinery::hidedObjects);
}

// ---- EnterSaveTransformMachinery ----

void EnterSaveTransformMachinery::OnPartEnter() {
    // Until the part has been entered once, ResetAsync leaves the instance where it is.
    partEnterd = true;
    BaseMachinery::OnPartEnter();
}

// Only a collider on the instance's own object counts, not one on a child. The save overwrites the
// earlier one, so later resets bring the instance back to where it was on entering.
void EnterSaveTransformMachinery::OnTriggerEnter(engine::Collider* other) {
    engine::GameObject* instance = machineryInstance.Get();
    if (!instance || !other || other->gameObject() != instance) return;
    RestoreTransformComponent::SaveAll(instance);
}

void EnterSaveTransformMachinery::ResetAsync() {
    if (partEnterd) RestoreTransformComponent::RestoreAll(machineryInstance.Get());
    BaseMachinery::ResetAsync();
}

void EnterSaveTransformMachinery::Clear() {
    // With the reference dropped, a later trigger or reset finds null and does nothing to the
    // instance.
    machineryInstance = nullptr;
    BaseMachinery::Clear();
}

// ---- ResetAgentMachinery ----

void ResetAgentMachinery::OnInit(PartManager* mgr, PartEntity* pe) {
    BaseMachinery::OnInit(mgr, pe);
    // The hook may be unset and the part may be null; in either case only the base initialisation
    // runs.
    if (pe && MachineryPart::ForceReset) MachineryPart::ForceReset(*pe, this);
}

void ResetAgentMachinery::ResetAsync() {
    // Walks a copy, so a target whose reset changes the list cannot upset the loop. The list must
    // not hold this mechanism itself, or the call would recurse without end.
    std::vector<engine::Ref<BaseMachinery>> list = machineries;
    for (auto& m : list)
        if (BaseMachinery* b = m.Get()) b->ResetAsync();
    BaseMachinery::ResetAsync();
}

void ResetAgentMachinery::Activate() {
    std::vector<engine::Ref<BaseMachinery>> list = machineries;
    for (auto& m : list)
        if (BaseMachinery* b = m.Get()) b->Activate();
    BaseMachinery::Activate();
}

// ---- ResetTargetsMachinery ----

void ResetTargetsMachinery::ResetTargets() {
    // A copy again, for the same reason as in ResetAgentMachinery; the targets' own lifecycle is
    // otherwise untouched, and they are not activated here.
    std::vector<engine::Ref<BaseMachinery>> list = machineries;
    for (auto& m : list)
        if (BaseMachinery* b = m.Get()) b->ResetAsync();
}

void ResetTargetsMachinery::ButtonMachineryOpen() {
    ResetTargets();
}

void ResetTargetsMachinery::OnTriggerEnter(engine::Collider*) {
    ResetTargets();
}

// ---- VisibleOnResetMachinery ----

void VisibleOnResetMachinery::OnInit(PartManager* mgr, PartEntity* pe) {
    BaseMachinery::OnInit(mgr, pe);
    // Sets the starting picture that ResetAsync then undoes one index at a time: the first list
    // shown, the second hidden.
    for (auto& o : visuallyObjects)
        if (engine::GameObject* go = o.Get()) go->SetActive(true);
    for (auto& o : hidedObjects)
        if (engine::GameObject* go = o.Get()) go->SetActive(false);
}

void VisibleOnResetMachinery::CheckMachineryValid(MachineryReport& report) {
    // Below 1 it would reveal on every reset, which is what 1 says plainly.
    if (resetStepCount < 1)
        report.Problem("resetStepCount", "must be at least 1 (resets between two reveals)");
}

// Two counters: stepCounter counts resets within a step, resetCounter is the index to swap next.
// It starts at -1, so the first full step swaps nothing. With resetStepCount 2, reset 2 moves the
// index to 0, reset 4 swaps entry 0 and reset 6 entry 1.
void VisibleOnResetMachinery::ResetAsync() {
    stepCounter += 1;
    if (stepCounter >= resetStepCount) {
        stepCounter = 0;
        if (resetCounter >= 0) {
            auto index = static_cast<std::size_t>(resetCounter);
            // The lists may differ in length; each is checked by itself, and once the index is
            // past both, further steps change nothing.
            if (index < visuallyObjects.size())
                if (engine::GameObject* go = visuallyObjects[index].Get()) go->SetActive(false);
            if (index < hidedObjects.size())
                if (engine::GameObject* go = hidedObjects[index].Get()) go->SetActive(true);
        }
        resetCounter += 1;
    }
    BaseMachinery::ResetAsync();
}

}  // namespace game
