// SandbagMachinery: a hanging sandbag that starts swinging a while after activation and then keeps
// its arc, knocking the ball aside.
#pragma once

#include "engine/core/Ref.h"
#include "game/mechanisms/rotors/KeepSwingMachinery.h"
#include "game/timing/ITimer.h"

namespace game {

class SandbagMachinery : public KeepSwingMachinery {
    ENGINE_COMPONENT(SandbagMachinery)
public:
    float height = 1.0f;
    float delayTime = 0.0f;  // seconds after activation
    engine::Ref<engine::Transform> sphere;

    void Activate() override;
    void ResetAsync() override;
    void Clear() override;
    void FixedUpdate() override;
    float GetMaxPotentialHeight() override { return height; }
    engine::Transform* GetSwingTransform() override { return sphere.Get(); }
    void CheckMachineryValid(MachineryReport& report) override;

    bool swinging() const { return isSwaing; }

private:
    void StopTimer();
    TimerHandle delayTimer;
    bool isSwaing = false;
};

}  // namespace game
