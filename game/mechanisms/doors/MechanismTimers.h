// Small helpers for the timers a mechanism keeps: stopping one through a moved-out handle (its
// completion may drop the mechanism's own handle while Stop runs) and dropping a handle only when it
// still names the timer that ended.
#pragma once

#include "game/timing/ITimer.h"

namespace game::MechanismTimers {

inline void StopAndDrop(TimerHandle& handle) {
    TimerHandle timer = std::move(handle);
    handle.reset();
    if (timer) timer->Stop();
}

inline void DropIfSame(TimerHandle& handle, const ITimer* ended) {
    if (handle.get() == ended) handle.reset();
}

}  // namespace game::MechanismTimers
