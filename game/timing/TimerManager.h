// The timer service: three providers (frame, late frame, physics step) and the ways to start a
// timer on them. Every delay and repetition of the game is one of these timers.
#pragma once

#include <array>
#include <memory>

#include "game/core/SingletonTemplate.h"
#include "game/timing/ETimerProvider.h"
#include "game/timing/ITimer.h"
#include "game/timing/ITimerProvider.h"
#include "game/timing/UniversalTimer.h"
#include "game/timing/WaitValue.h"

namespace game {

// Callbacks: `callback` (TimerLoopAction, void()) runs at each expiry and is required;
// `completed` (TimerCompletedAction, void(bool interrupted, ITimer* timer)) runs once when the
// timer ends, interrupted = false when it ran out, true when it was stopped; it may be empty.
// Every Start/Once/Forever answers the timer as a std::shared_ptr<ITimer>; the provider holds
// the timer while it runs, so the caller may keep or drop the handle. Timers are kept for the next
// one when freed (engine/core/SmallBlocks.h), so starting one at every turn allocates nothing once
// warm. A `guard` (UniversalTimer.h) keeps both callbacks from running once its owner is gone.
class TimerManager : public SingletonTemplate<TimerManager> {
public:
    void Init();
    void Update();
    void LateUpdate();
    void FixedUpdate();

    ITimerProvider& updateProvider() const { return *providers[0]; }
    ITimerProvider& lateUpdateProvider() const { return *providers[1]; }
    ITimerProvider& fixedUpdateProvider() const { return *providers[2]; }

    std::shared_ptr<ITimer> Start(ETimerProvider classify, float delay, float interval, int loopCount,
                                  TimerLoopAction callback, TimerCompletedAction completed = nullptr,
                                  TimerGuard guard = {});
    std::shared_ptr<ITimer> Start(ETimerProvider classify, float interval, int loopCount,
                                  TimerLoopAction callback, TimerCompletedAction completed = nullptr);
    std::shared_ptr<ITimer> Start(float delay, float interval, int loopCount, TimerLoopAction callback,
                                  TimerCompletedAction completed = nullptr);
    std::shared_ptr<ITimer> Start(float interval, int loopCount, TimerLoopAction callback,
                                  TimerCompletedAction completed = nullptr);

    std::shared_ptr<ITimer> Once(ETimerProvider classify, float delay, TimerLoopAction callback,
                                 TimerCompletedAction completed = nullptr);
    std::shared_ptr<ITimer> Once(float delay, TimerLoopAction callback,
                                 TimerCompletedAction completed = nullptr);

    std::shared_ptr<ITimer> Forever(ETimerProvider classify, float interval, TimerLoopAction callback,
                                    TimerCompletedAction completed = nullptr);
    std::shared_ptr<ITimer> Forever(ETimerProvider classify, TimerLoopAction callback,
                                    TimerCompletedAction completed = nullptr);
    std::shared_ptr<ITimer> Forever(float interval, TimerLoopAction callback,
                                    TimerCompletedAction completed = nullptr);
    std::shared_ptr<ITimer> Forever(TimerLoopAction callback, TimerCompletedAction completed = nullptr);

    // The Defer family answers a value that becomes ready with the timer's `interrupted` flag
    // when the timer ends: false when it ran out, true when it was stopped.
    std::shared_ptr<WaitValue<bool>> OnceDefer(ETimerProvider classify, float delay);
    std::shared_ptr<WaitValue<bool>> OnceDefer(float delay);
    // Also hands back the timer in `timer`, so that the caller can stop it.
    std::shared_ptr<WaitValue<bool>> OnceDefer(ETimerProvider classify, float delay,
                                               std::shared_ptr<ITimer>& timer);
    std::shared_ptr<WaitValue<bool>> OnceDefer(float delay, std::shared_ptr<ITimer>& timer);

    std::shared_ptr<WaitValue<bool>> StartDefer(ETimerProvider classify, float delay, float interval,
                                                int loopCount, TimerLoopAction callback);
    std::shared_ptr<WaitValue<bool>> StartDefer(ETimerProvider classify, float interval, int loopCount,
                                                TimerLoopAction callback);
    std::shared_ptr<WaitValue<bool>> StartDefer(float delay, float interval, int loopCount,
                                                TimerLoopAction callback);
    std::shared_ptr<WaitValue<bool>> StartDefer(float interval, int loopCount, TimerLoopAction callback);

private:
    friend class SingletonTemplate<TimerManager>;
    TimerManager();
    ~TimerManager();

    std::shared_ptr<WaitValue<bool>> Defer(ETimerProvider classify, float delay, float interval,
                                           int loopCount, TimerLoopAction callback,
                                           std::shared_ptr<ITimer>* timerOut);

    std::array<std::unique_ptr<ITimerProvider>, 3> providers;
};

}  // namespace game
