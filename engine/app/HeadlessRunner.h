// Runs the main loop on the virtual clock: every frame lasts exactly `frameSeconds`, and work
// handed to worker threads in one frame is finished before the next, so a run is repeatable.
// Tests, benchmarks, replays and the headless game use it.
#pragma once

#include <functional>

namespace engine {

class HeadlessRunner {
public:
    explicit HeadlessRunner(float frameSeconds = 1.0f / 60.0f) : _frame(frameSeconds) {}

    void RunFrames(int n);
    // Frames until at least `seconds` of unscaled virtual time have passed.
    void RunSeconds(float seconds);
    // Frames until `done()` answers true (checked after each frame) or `limitSeconds` of unscaled
    // virtual time have passed. Answers whether `done()` came true.
    bool RunUntil(const std::function<bool()>& done, float limitSeconds);

    float frameSeconds() const { return _frame; }

private:
    float _frame;
};

}  // namespace engine
