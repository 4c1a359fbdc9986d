// DeadCheck: a dead area. The ball falling into its trigger volume fails the part with the reason
// Fall after `delayTime`; while that failure is under way everything else ignores the ball.
#pragma once

#include "engine/scene/Component.h"
#include "game/timing/ITimer.h"

namespace engine {
class Collider;
}

namespace game {

class DeadCheck : public engine::Behaviour {
    ENGINE_COMPONENT(DeadCheck)
public:
    float delayTime = 2.0f;

    // Stops a pending failure and switches the volume off.
    void Reset();
    // Switches the volume on.
    void Activate();
    void Clear();
    bool pending() const { return _delayTimer && _delayTimer->runing(); }

    void OnTriggerEnter(engine::Collider* other) override;
    void OnDestroy() override;

private:
    void StopTimer();
    void SetVolumeEnabled(bool flag);
    TimerHandle _delayTimer;
};

}  // namespace game
