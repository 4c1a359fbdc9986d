// One frame provider update with 10,000 running timers, and the allocations such an update makes
// (the "allocs_per_update" counter must read 0: a steady frame allocates nothing).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "engine/core/Time.h"
#include "game/core/SingletonRegistry.h"
#include "game/timing/TimerManager.h"
#include "tests/support/AllocationCounter.h"

namespace {

// Timers of a stage in play: most wait for seconds, a few fire every frame or so.
void BM_FrameProviderUpdate(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    game::SingletonRegistry::DestroyAll();
    engine::Time::ResetAll();
    engine::Time::deltaTime = 1.0f / 60.0f;
    auto& timers = game::TimerManager::inst();
    long fires = 0;
    std::vector<std::shared_ptr<game::ITimer>> handles;
    handles.reserve(count);
    for (int i = 0; i < count; ++i)
        handles.push_back(timers.Forever(0.01f + 0.5f * static_cast<float>(i % 10), [&fires] { ++fires; }));
    timers.Update();

    const long before = testsupport::AllocationCount();
    for (auto _ : state) timers.Update();
    const long allocations = testsupport::AllocationCount() - before;

    state.counters["allocs_per_update"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.counters["timers_per_s"] =
        benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate);
    benchmark::DoNotOptimize(fires);
    handles.clear();
    game::SingletonRegistry::DestroyAll();
}
BENCHMARK(BM_FrameProviderUpdate)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
