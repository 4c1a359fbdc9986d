// The one timer kind.
#include "game/timing/UniversalTimer.h"

#include <algorithm>
#include <utility>

namespace game {

UniversalTimer::UniversalTimer(ITimerProvider* provider, TimerLoopAction loopAction,
                               TimerCompletedAction completedAction, int loopCount, float interval,
                               float delay, TimerGuard guard)
    : provider(provider),
      loopAction(std::move(loopAction)),
      completedAction(std::move(completedAction)),
      loopCount(loopCount),
      interval(interval),
      nextTime(std::max(delay, 0.0f)),
      guard(guard) {}

void UniversalTimer::Cumulative() {
    if (provider == nullptr || pause) return;
    accumulativeTime += provider->deltaTime();
    if (accumulativeTime < nextTime) return;
    do {
        // Excess time carries over only with a positive interval; so a timer without an interval
        // fires at most once per update.
        accumulativeTime = interval > 0.0f ? accumulativeTime - nextTime : 0.0f;
        nextTime = std::max(interval, 0.0f);

        // The action is held in a local while it runs: if it stops this timer, ending clears
        // loopAction, which must not destroy the callable that is still executing. Moving a
        // std::function allocates nothing.
        TimerLoopAction action = std::move(loopAction);
        loopAction = nullptr;
        if (action && guard.Holds()) action();
        if (provider == nullptr) return;  // stopped from inside its own action: already completed
        loopAction = std::move(action);

        if (loopCount > 0) --loopCount;
        if (loopCount == 0) {
            OnCompleted(false);
            return;
        }
    } while (accumulativeTime > nextTime);
}

void UniversalTimer::OnCompleted(bool breakTimer) {
    TimerCompletedAction completed = std::move(completedAction);
    completedAction = nullptr;
    loopCount = 0;
    loopAction = nullptr;
    if (provider != nullptr) {
        provider->Remove(this);
        provider = nullptr;
    }
    if (completed && guard.Holds()) completed(breakTimer, this);
}

void UniversalTimer::Stop() {
    if (loopCount != 0 && provider != nullptr) OnCompleted(true);
}

void UniversalTimer::Abandon() {
    loopCount = 0;
    provider = nullptr;
    loopAction = nullptr;
    completedAction = nullptr;
}

}  // namespace game
