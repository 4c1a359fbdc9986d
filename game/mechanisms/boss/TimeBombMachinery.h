// TimeBombMachinery: a countdown started by the ball or a message. It becomes the stage's current
// bomb (the HUD shows its time), ticks, and when it runs out fails the part through the fail
// warning; leaving the part, a stop message or a reset defuses it.
#pragma once

#include <string>

#include "game/machinery/framework/BaseMachinery.h"

namespace game {

class TimeBombMachinery : public BaseMachinery {
    ENGINE_COMPONENT(TimeBombMachinery)
public:
    float duration = 10.0f;
    float failureDelay = 2.0f;
    int msgID = 0;            // text of the failure; 0 or less: BombTimeOut
    std::string timeEffect;   // ticking sound while it counts
    bool timeSource = false;  // the ticking sound plays (a tick each second)

    float remaining() const { return _remaining; }
    bool activated() const { return _activated; }

    void StartBombTimer();
    void StopBombTimer(bool nofity);
    void ButtonMachineryOpen() { StartBombTimer(); }
    void ButtonMachineryClose() { StopBombTimer(true); }

    void OnTriggerEnter(engine::Collider* other) override;
    void Update() override;
    void ResetAsync() override;
    void OnPartLeave() override;
    void Clear() override;
    void OnDestroy() override;

private:
    void StopTicking();
    void Tick();
    void Explode();
    float _nextTick = 0.0f;
    float _remaining = 0.0f;
    bool _activated = false;
    TimerHandle _fallback;
};

}  // namespace game
