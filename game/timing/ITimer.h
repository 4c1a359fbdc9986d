// The handle that callers keep of a running timer (std::shared_ptr<ITimer>).
#pragma once

#include <memory>

namespace game {

class ITimer {
public:
    virtual ~ITimer() = default;

    // Still live: on a provider and with expiries to come (paused timers count as running).
    virtual bool runing() const = 0;
    // Ends the timer; its completed callback runs at once with interrupted = true. Harmless on an
    // ended timer.
    virtual void Stop() = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    // Advances the timer by one step of its provider; called by the provider once per update.
    virtual void Cumulative() = 0;

    // Ends the timer without calling anything, because its provider is being destroyed (only
    // when the timer service is torn down, between tests).
    virtual void Abandon() {}
};

using TimerHandle = std::shared_ptr<ITimer>;

}  // namespace game
