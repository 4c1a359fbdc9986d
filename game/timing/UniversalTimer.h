// The one timer kind: a first expiry after a delay, then one every interval, a number of times or
// for ever; a loop callback at each expiry and an optional completed callback when it ends.
#pragma once

#include <functional>

#include "game/timing/ITimer.h"
#include "game/timing/ITimerProvider.h"
#include "game/timing/TimerGuard.h"

namespace game {

using TimerLoopAction = std::function<void()>;
using TimerCompletedAction = std::function<void(bool interrupted, ITimer* timer)>;

class UniversalTimer : public ITimer {
public:
    // `delay` below 0 counts as 0. The caller adds the timer to `provider` when it is running.
    UniversalTimer(ITimerProvider* provider, TimerLoopAction loopAction, TimerCompletedAction completedAction,
                   int loopCount, float interval, float delay, TimerGuard guard = {});

    bool runing() const override { return provider != nullptr && loopCount != 0; }
    void Stop() override;
    void Pause() override { pause = true; }
    void Resume() override { pause = false; }
    void Cumulative() override;
    void Abandon() override;
    // The same as Stop().
    void Destroy() { Stop(); }

    // The timer's state. Read freely; only the timer itself writes it.
    ITimerProvider* provider;              // none once ended
    TimerLoopAction loopAction;            // called at each expiry
    TimerCompletedAction completedAction;  // called once when the timer ends
    int loopCount;                         // expiries to come; negative: without end; 0: ended
    float interval;                        // seconds between expiries after the first
    float accumulativeTime = 0.0f;         // seconds gathered toward the next expiry
    float nextTime;                        // seconds needed for the next expiry
    bool pause = false;
    TimerGuard guard;  // none: the callbacks always run

private:
    void OnCompleted(bool breakTimer);
};

}  // namespace game
