// The clocks the game reads: scaled frame time, the fixed step, unscaled time and the time scale.
// The main loop writes them; everything else only reads.
#pragma once

#include <cstdint>

namespace engine {

struct Time {
    static float deltaTime;           // scaled seconds of this frame (the fixed step inside FixedUpdate)
    static float unscaledDeltaTime;   // seconds of this frame, ignoring the time scale
    static float fixedDeltaTime;      // seconds of one physics step (default 0.02)
    static float timeScale;           // 0 stops frame time and fixed steps; unscaled time runs on
    static double time;               // scaled seconds since start
    static double unscaledTime;       // unscaled seconds since start
    static double fixedTime;          // scaled seconds of the fixed steps taken
    static std::uint64_t frameCount;  // frames begun since start
    static bool inFixedStep;          // true while fixed steps run

    // The frame time of the current update kind: deltaTime, or fixedDeltaTime inside a fixed step.
    static float CurrentDelta() { return inFixedStep ? fixedDeltaTime : deltaTime; }
    static void ResetAll();
};

}  // namespace engine
