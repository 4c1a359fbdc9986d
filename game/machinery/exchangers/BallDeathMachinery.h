// BallDeathMachinery: a killing volume. A qualifying ball rolling in shows the failure warning and,
// after a delay, fails the stage with the reason Death.
#pragma once

#include "game/machinery/framework/BaseMachinery.h"
#include "game/timing/ITimer.h"

namespace engine {
class Collider;
}

namespace game {

class BallDeathMachinery : public BaseMachinery {
    ENGINE_COMPONENT(BallDeathMachinery)
public:
    float delayTime = 2.0f;
    bool anyBall = false;
    bool checkFreeBall = false;
    int playerMsg = 0;
    int freeMsg = 0;

    void ResetAsync() override;
    void Clear() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider* other) override;

private:
    bool Qualifies(const engine::Collider* other) const;
    void StopFallback();
    TimerHandle _fallbackTimer;  // the delayed failure when no warning screen can be shown
};

}  // namespace game
