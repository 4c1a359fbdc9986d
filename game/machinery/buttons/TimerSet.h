// TimerSet: the timers a mechanism started (through the base's StartTimer / Once) and may have to
// stop at a reset, when the base releases nothing: a handle overwritten by a newer timer must not
// leave its timer running. The base still releases them all on clear and destroy.
#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include "game/timing/ITimer.h"

namespace game {

class TimerSet {
public:
    TimerHandle Add(TimerHandle timer) {
        std::erase_if(_timers, [](const TimerHandle& t) { return !t || !t->runing(); });
        if (timer && timer->runing()) _timers.push_back(timer);
        return timer;
    }
    // Stopped timers run their completed callback only; their steps never run.
    void StopAll() {
        std::vector<TimerHandle> timers = std::move(_timers);
        _timers.clear();
        for (auto& t : timers)
            if (t) t->Stop();
    }
    int running() const {
        return static_cast<int>(std::count_if(_timers.begin(), _timers.end(),
                                              [](const TimerHandle& t) { return t && t->runing(); }));
    }

private:
    std::vector<TimerHandle> _timers;
};

}  // namespace game
