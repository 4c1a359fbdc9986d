// FramePacer: keeps a window's frames to a rate (the display's refresh unless told otherwise), so
// that a platform that does not honour vsync does not draw as fast as it can and keep every core
// busy. It sleeps away what is left of a frame's period after the frame is drawn; a frame that ran
// late starts the next period afresh rather than bursting to catch up.
#pragma once

#include <chrono>

namespace engine {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    // 0 (or less): no pacing.
    explicit FramePacer(int framesPerSecond = 0) { SetRate(framesPerSecond); }
    void SetRate(int framesPerSecond);
    int rate() const { return _rate; }

    // How long to wait at `now`, at the end of a frame, before the next one begins; it also moves
    // the schedule on by one period.
    Clock::duration WaitAfterFrame(Clock::time_point now);
    // Waits as WaitAfterFrame says.
    void EndFrame();

private:
    int _rate = 0;
    Clock::duration _period{};
    Clock::time_point _next{};
    bool _started = false;
};

}  // namespace engine
