// ContinualFirearmMachinery: a firearm whose batch is one bullet straight out of the next muzzle,
// on a loop timer that a stop pauses (or discards), with an optional aiming line drawn to the ball
// while it fires by itself.
#pragma once

#include "engine/core/Ref.h"
#include "game/mechanisms/firearms/FirearmMachinery.h"
#include "game/timing/ITimer.h"

namespace engine {
class LineRenderer;
}

namespace game {

class ContinualFirearmMachinery : public FirearmMachinery {
    ENGINE_COMPONENT(ContinualFirearmMachinery)
public:
    engine::Ref<engine::LineRenderer> lineRenderer;  // optional: point 0 at the gun, point 1 the ball
    TimerHandle loopTimer;
    bool startDrawLine = false;

    void StartFire(bool switchMode) override;
    void StopFire() override;
    virtual void FireOneBatch();

    void OnInit(PartManager* mgr, PartEntity* pe) override;
    void ResetAsync() override;
    void Clear() override;
    void LateUpdate() override;

protected:
    void StopLoopTimer();
    void ShowLine(bool on);
    void UpdateLine();
};

}  // namespace game
