// The owner check of a timer whose callbacks must not outlive what started it.
#pragma once

#include <cstdint>

#include "engine/core/Object.h"

namespace game {

// A check made before each callback of a timer started on behalf of an owner that may be destroyed
// or released while the timer runs: the callbacks run only while `alive(owner, epoch)` holds. It
// is a plain function and two values, so that guarding a timer allocates nothing.
struct TimerGuard {
    bool (*alive)(engine::ObjectId owner, std::uint64_t epoch) = nullptr;
    engine::ObjectId owner{};
    std::uint64_t epoch = 0;

    bool Holds() const { return alive == nullptr || alive(owner, epoch); }
};

}  // namespace game
