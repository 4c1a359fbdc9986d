// One frame update of 10,000 running position tweens, and the allocations such an update makes
// (the "allocs_per_update" counter must read 0: a steady frame allocates nothing).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "engine/anim/TweenManager.h"
#include "engine/anim/Tweens.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "tests/support/AllocationCounter.h"

namespace {

// Boards and pieces moving back and forth without end, a mix of world and local moves and eases.
void BM_TweenFrameUpdate(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    // The world and the tween manager are reached through Get() and outlive this function, which
    // the benchmark library may call several times while it settles on an iteration count. Tweens
    // left over from an earlier call would add to the measured load.
    engine::World::Get().Reset();
    auto& tweens = engine::TweenManager::Get();
    tweens.Clear();
    engine::GameObject* parent = engine::GameObject::Create("parent");
    for (int i = 0; i < count; ++i) {
        engine::Transform* t = engine::GameObject::Create("piece", parent->transform())->transform();
        // Durations run from 0.5 s (i % 100 = 0) to 1.49 s (i % 100 = 99), so the tweens do not
        // all turn round in the same frame.
        const float d = 0.5f + 0.01f * static_cast<float>(i % 100);
        const glm::vec3 to(static_cast<float>(i % 7), 1.0f, 2.0f);
        engine::Tween tw = (i & 1) ? engine::Tweens::Move(t, to, d) : engine::Tweens::LocalMove(t, to, d);
        // 1 + i % 31 gives ease values 1 to 31, so 0 is not used. The loop count of -1 keeps each
        // tween running, so the load stays at count however many iterations are timed.
        tw.SetEase(static_cast<engine::Ease>(1 + i % 31)).SetLoops(-1, engine::LoopType::Yoyo);
    }
    tweens.Update(engine::UpdateKind::Frame, 1.0f / 60.0f);  // start-up: start values taken

    // Read after the start-up update, so that what the set-up and the first update allocate stays
    // out of the counter.
    const long before = testsupport::AllocationCount();
    for (auto _ : state) tweens.Update(engine::UpdateKind::Frame, 1.0f / 60.0f);
    const long allocations = testsupport::AllocationCount() - before;

    state.counters["allocs_per_update"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    // An invariant rate is multiplied by the iterations and divided by the elapsed time: 10,000
    // tweens at 100 us an update show as 100 million per second.
    state.counters["tweens_per_s"] =
        benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate);
    // Tweens go before the world, since they were made from raw Transform pointers to objects
    // living in it.
    tweens.Clear();
    engine::World::Get().Reset();
}
BENCHMARK(BM_TweenFrameUpdate)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A sequence-heavy frame: 1,000 looping sequences of three moves each.
void BM_SequenceFrameUpdate(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::World::Get().Reset();
    auto& tweens = engine::TweenManager::Get();
    tweens.Clear();
    for (int i = 0; i < count; ++i) {
        engine::Transform* t = engine::GameObject::Create("piece")->transform();
        engine::Sequence s = engine::Tweens::NewSequence();
        // The X move fills 0 to 0.3 s and the Y move 0.3 to 0.6 s, while the scale overlaps both
        // from 0.1 to 0.5 s.
        s.Append(engine::Tweens::LocalMoveX(t, 1.0f, 0.3f))
            .Append(engine::Tweens::LocalMoveY(t, 1.0f, 0.3f))
            .Insert(0.1f, engine::Tweens::Scale(t, 2.0f, 0.4f));
        s.SetLoops(-1, engine::LoopType::Restart);
    }
    // Untimed first update, so that the sequences' start-up work falls before the allocation count
    // is read.
    tweens.Update(engine::UpdateKind::Frame, 1.0f / 60.0f);
    const long before = testsupport::AllocationCount();
    for (auto _ : state) tweens.Update(engine::UpdateKind::Frame, 1.0f / 60.0f);
    const long allocations = testsupport::AllocationCount() - before;
    state.counters["allocs_per_update"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    tweens.Clear();
    engine::World::Get().Reset();
}
BENCHMARK(BM_SequenceFrameUpdate)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
