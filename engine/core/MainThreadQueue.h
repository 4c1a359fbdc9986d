// MainThreadQueue: how other threads hand work back to the main thread. Post from any thread; the
// main loop calls Drain() once a frame, which runs, in order, what was posted before the call.
#pragma once

#include <cstddef>
#include <functional>

namespace engine {

class MainThreadQueue {
public:
    // Thread-safe. A callback posted while Drain() runs (from a callback or another thread) waits
    // for the next Drain(), so one frame's drain always ends.
    static void Post(std::function<void()> callback);
    // Runs the callbacks posted before this call, in posting order; answers how many ran. An
    // exception from a callback is logged as an error and the rest still run.
    static std::size_t Drain();
    static std::size_t PendingCount();
    // Drops every pending callback without running it (tests, a clean start).
    static void Clear();
};

}  // namespace engine
