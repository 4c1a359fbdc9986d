/*
 * Adds a start delay to the energy-keeping swing of the base class. Activation starts a timer;
 * when it fires, the weight gets its first speed and `update` opens the gate for SwingStep in
 * FixedUpdate. Reset and clear both cancel the timer and close that gate.
 */
#include "game/mechanisms/rotors/PendulumMachinery.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"

namespace game {

ENGINE_REGISTER(PendulumMachinery, KeepSwingMachinery) {
    type.Field("sphereChildPath", &PendulumMachinery::sphereChildPath);
    type.Field("height", &PendulumMachinery::height);
    type.Field("delayStartup", &PendulumMachinery::delayStartup);
}

void PendulumMachinery::OnInit(PartManager* mgr, PartEntity* pe) {
    engine::GameObject* instance = machineryInstance.Get();
    // Must be found before the base OnInit, which calls GetSwingTransform and would otherwise
    // record no body, height or energy.
    sphere = instance ? instance->transform()->Find(sphereChildPath) : nullptr;
    KeepSwingMachinery::OnInit(mgr, pe);
}

void PendulumMachinery::StopTimer() {
    if (iTimer) iTimer->Stop();
    iTimer = nullptr;
}

void PendulumMachinery::Activate() {
    // Only shown: the base activation is skipped, so its sound sources stay muted.
    if (engine::GameObject* instance = machineryInstance.Get()) instance->SetActive(true);
    // A repeated activation restarts the delay instead of leaving two timers to kick the weight
    // twice.
    StopTimer();
    iTimer = Once(delayStartup, [this] {
        // The timer has fired, so the handle is dropped and a later StopTimer has nothing to stop.
        iTimer = nullptr;
        AddOriginVelocity();
        update = true;
    });
}

void PendulumMachinery::ResetAsync() {
    // A timer left pending would start the swing again after the reset.
    StopTimer();
    update = false;
    KeepSwingMachinery::ResetAsync();
}

void PendulumMachinery::Clear() {
    StopTimer();
    update = false;
    KeepSwingMachinery::Clear();
}

void PendulumMachinery::FixedUpdate() {
    if (update) SwingStep();
}

void PendulumMachinery::CheckMachineryValid(MachineryReport& report) {
    engine::GameObject* instance = machineryInstance.Get();
    if (!instance || !instance->transform()->Find(sphereChildPath))
        report.Problem("sphereChildPath", "no node at that path under the instance");
}

}  // namespace game
