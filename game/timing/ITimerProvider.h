// A list of timers advanced by one kind of engine update.
#pragma once

#include <memory>

#include "game/timing/ITimer.h"

namespace game {

class ITimerProvider {
public:
    virtual ~ITimerProvider() = default;

    // Seconds of one step of this provider.
    virtual float deltaTime() const = 0;
    virtual void Update() = 0;
    virtual void Add(const std::shared_ptr<ITimer>& timer) = 0;
    // Marks the list for a sweep; the timer leaves it at the end of the next update.
    virtual void Remove(ITimer* timer) = 0;
};

}  // namespace game
