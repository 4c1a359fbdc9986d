// PendulumMachinery: a pendulum (the node at `sphereChildPath` under the instance) that starts
// swinging a while after activation and then keeps its arc.
#pragma once

#include <string>

#include "game/machinery/framework/UniversalMachinery.h"
#include "game/mechanisms/rotors/KeepSwingMachinery.h"
#include "game/timing/ITimer.h"

namespace game {

class PendulumMachinery : public KeepSwingMachinery {
    ENGINE_COMPONENT(PendulumMachinery)
public:
    std::string sphereChildPath;
    float height = 1.0f;        // height of the swing above its lowest point
    float delayStartup = 0.0f;  // seconds after activation

    void OnInit(PartManager* mgr, PartEntity* pe) override;
    void Activate() override;
    void ResetAsync() override;
    void Clear() override;
    void FixedUpdate() override;
    float GetMaxPotentialHeight() override { return height; }
    engine::Transform* GetSwingTransform() override { return sphere.Get(); }
    void CheckMachineryValid(MachineryReport& report) override;

    bool swinging() const { return update; }

private:
    void StopTimer();
    engine::Ref<engine::Transform> sphere;
    bool update = false;
    TimerHandle iTimer;
};

}  // namespace game
