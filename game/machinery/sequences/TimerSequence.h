// TimerSequence: when the ball rolls in or a signal opens it, sends a list of signals to other
// mechanisms one after another, each after its own pause, and repeats the list as often as asked.
#pragma once

#include <vector>

#include "game/machinery/framework/BaseMachinery.h"
#include "game/machinery/sequences/MachineryItem.h"

namespace engine {
class Collider;
}

namespace game {

class TimerSequence : public BaseMachinery {
    ENGINE_COMPONENT(TimerSequence)
public:
    bool debugLog = false;
    int loopCount = 1;  // negative: without end
    float delay = 0.0f;
    float inveralTime = 0.0f;  // between the starts of two runs
    std::vector<MachineryItem> machineryList;

    void ResetAsync() override;
    void Clear() override;
    void CheckMachineryValid(MachineryReport& report) override;
    void OnTriggerEnter(engine::Collider* other) override;

    void ButtonMachineryOpen();
    void ButtonMachineryClose();

    bool running() const;
    int index() const { return _index; }

private:
    void SendStep();
    void Fire();
    void StopTimers();

    TimerHandle loopTimer;
    TimerHandle sequenceTimer;
    int _index = 0;
};

}  // namespace game
