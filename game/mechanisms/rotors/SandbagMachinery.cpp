/*
 * Delays the start of an inherited swing. Activate arms a one-shot timer whose callback gives the
 * kick and sets isSwaing, and FixedUpdate runs the swing step only while that flag is set. Reset
 * and clearing cancel a timer still pending.
 */
#include "game/mechanisms/rotors/SandbagMachinery.h"

#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"

namespace game {

ENGINE_REGISTER(SandbagMachinery, KeepSwingMachinery) {
    type.Field("height", &SandbagMachinery::height);
    type.Field("delayTime", &SandbagMachinery::delayTime);
    type.Field("sphere", &SandbagMachinery::sphere);
}

void SandbagMachinery::StopTimer() {
    if (delayTimer) delayTimer->Stop();
    delayTimer = nullptr;
}

void SandbagMachinery::Activate() {
    // A second activation within the delay restarts the wait instead of leaving two timers to kick
    // twice.
    StopTimer();
    UniversalMachinery::Activate();  // the kick waits for the delay
    isSwaing = false;
    delayTimer = Once(delayTime, [this] {
        delayTimer = nullptr;
        AddOriginVelocity();
        isSwaing = true;
    });
}

void SandbagMachinery::ResetAsync() {
    StopTimer();
    KeepSwingMachinery::ResetAsync();
}

// The callback captures this, so a pending timer is stopped before the base class clears.
void SandbagMachinery::Clear() {
    StopTimer();
    KeepSwingMachinery::Clear();
}

void SandbagMachinery::FixedUpdate() {
    if (isSwaing) SwingStep();
}

void SandbagMachinery::CheckMachineryValid(MachineryReport& report) {
    if (!sphere) report.Problem("sphere", "no swinging weight is named");
}

}  // namespace game
