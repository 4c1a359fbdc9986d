// The list provider of frame and late-frame timers.
#include "game/timing/ListTimerProvider.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace game {

ListTimerProvider::ListTimerProvider() {
    timers.reserve(16);
}

ListTimerProvider::~ListTimerProvider() {
    for (auto& timer : timers)
        if (timer) timer->Abandon();
}

float ListTimerProvider::deltaTime() const {
    return engine::Time::deltaTime;
}

void ListTimerProvider::Update() {
    // The bound is taken first: a timer started by a callback is appended and first runs in the
    // next update. Entries are indexed afresh each time because an append may move the list.
    // (The size check only matters if a callback updated this provider re-entrantly and swept.)
    const std::size_t n = timers.size();
    for (std::size_t i = 0; i < n && i < timers.size(); ++i) {
        ITimer* timer = timers[i].get();
        if (timer != nullptr && timer->runing())
            timer->Cumulative();
        else
            isCheckStopTimer = true;
    }
    if (isCheckStopTimer) {
        isCheckStopTimer = false;
        // In place and in order: the list keeps its storage, so a steady frame allocates nothing.
        std::erase_if(timers, [](const std::shared_ptr<ITimer>& t) { return !t || !t->runing(); });
    }
}

void ListTimerProvider::Add(const std::shared_ptr<ITimer>& timer) {
    if (!timer) return;
    if (std::find(timers.begin(), timers.end(), timer) != timers.end()) return;
    timers.push_back(timer);
}

void ListTimerProvider::Remove(ITimer* timer) {
    isCheckStopTimer = true;
}

}  // namespace game
