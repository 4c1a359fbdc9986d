// A provider that keeps its timers in one ordered list and advances them once per update, in the
// order in which they were added. Frame and late-frame timers use it with the engine's scaled
// frame time.
#pragma once

#include <memory>
#include <vector>

#include "game/timing/ITimerProvider.h"

namespace game {

class ListTimerProvider : public ITimerProvider {
public:
    ListTimerProvider();
    // Ends every listed timer silently: handles kept by callers then read as not running.
    ~ListTimerProvider() override;
    ListTimerProvider(const ListTimerProvider&) = delete;
    ListTimerProvider& operator=(const ListTimerProvider&) = delete;

    // The engine's scaled frame time (engine::Time::deltaTime).
    float deltaTime() const override;
    void Update() override;
    void Add(const std::shared_ptr<ITimer>& timer) override;
    void Remove(ITimer* timer) override;

    // The listed timers, ended ones included until the next sweep.
    const std::vector<std::shared_ptr<ITimer>>& Timers() const { return timers; }
    bool IsCheckStopTimer() const { return isCheckStopTimer; }

protected:
    std::vector<std::shared_ptr<ITimer>> timers;
    bool isCheckStopTimer = false;
};

}  // namespace game
