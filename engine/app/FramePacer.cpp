/*
 * Keeps the time the next frame is due and sleeps until then; a new rate starts the schedule
 * afresh, and the first frame after it does not wait.
 */
#include "engine/app/FramePacer.h"

#include <thread>

namespace engine {

void FramePacer::SetRate(int framesPerSecond) {
    _rate = framesPerSecond > 0 ? framesPerSecond : 0;
    _period = _rate > 0
                  ? std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / _rate))
                  : Clock::duration::zero();
    _started = false;
}

FramePacer::Clock::duration FramePacer::WaitAfterFrame(Clock::time_point now) {
    if (_rate <= 0) return Clock::duration::zero();
    if (!_started) {
        _started = true;
        _next = now + _period;
        return Clock::duration::zero();
    }
    if (now >= _next) {
        // Late (a long frame, a stall): no burst of short frames to make up for it.
        _next = now + _period;
        return Clock::duration::zero();
    }
    Clock::duration wait = _next - now;
    // Counted from the due time, not from `now`, so waits do not drift: with a 20 ms period, due
    // at 100 and now 95, it waits 5 and the next is due at 120.
    _next += _period;
    return wait;
}

void FramePacer::EndFrame() {
    Clock::duration wait = WaitAfterFrame(Clock::now());
    if (wait > Clock::duration::zero()) std::this_thread::sleep_for(wait);
}

}  // namespace engine
