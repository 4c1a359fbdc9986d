// One animator update of 1,000 animators, each sampling a looping three-curve clip onto a child,
// and the allocations such an update makes ("allocs_per_update" must read 0).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>

#include "engine/anim/AnimationAssets.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/scene/World.h"
#include "tests/support/AllocationCounter.h"

// Hears the clip's event, as a mechanism would.
class BobListener final : public engine::Behaviour {
    ENGINE_COMPONENT(BobListener)
public:
    // One count shared by all the listeners and never set back, so it is a running total over
    // every animator and every run in the process.
    static inline long heard = 0;
    void OnBob() { ++heard; }
};
ENGINE_REGISTER(BobListener, engine::Behaviour) {
    // The text must equal the "function" of the event in kController, since the clip names its
    // handler only by that string.
    type.Handler("OnBob", &BobListener::OnBob);
}

namespace {

// Each curve ends where it starts (360 degrees being 0 again), so the loop wraps without a jump.
const char* const kController = R"({
  "name": "Bob",
  "clips": {"bob": {"loop": true, "length": 2, "curves": [
    {"path": "Body", "property": "localPosition.y", "curve": {"keys": [[0, 0], [1, 1], [2, 0]], "tangents": "smooth"}},
    {"path": "Body", "property": "localEulerAngles.y", "curve": [[0, 0], [2, 360]]},
    {"path": "Body", "property": "localScale.x", "curve": [[0, 1], [0.5, 1.2], [1, 1], [1.5, 0.8], [2, 1]]}],
    "events": [{"time": 1, "function": "OnBob"}]}},
  "layers": [{"states": [{"name": "bob", "clip": "bob"}]}]})";

void BM_AnimatorUpdate(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::World::Get().Reset();
    auto controller = engine::AnimationAssets::ControllerFromText(kController, "bench");
    for (int i = 0; i < count; ++i) {
        engine::GameObject* o = engine::GameObject::Create("bobber");
        // The curves reach this child through their "path", so its name must stay "Body".
        engine::GameObject::Create("Body", o->transform());
        o->AddComponent<BobListener>();
        auto* a = o->AddComponent<engine::Animator>();
        a->SetController(controller);
        // Ten start offsets, 0.0 to 0.9 (animator 13 gets 0.3), keep the animators from all
        // reaching the event in the same update.
        a->Play("bob", 0, static_cast<float>(i % 10) / 10.0f);
    }
    engine::AnimatorSystem::Update(1.0f / 60.0f, 1.0f / 60.0f);  // binds every animator

    // Read after the binding update, so that what setup and binding allocate stays out of the
    // figure.
    const long before = testsupport::AllocationCount();
    for (auto _ : state) engine::AnimatorSystem::Update(1.0f / 60.0f, 1.0f / 60.0f);
    const long allocations = testsupport::AllocationCount() - before;

    state.counters["allocs_per_update"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    // The rate is multiplied by the iterations before it is divided by the time: 1,000 animators
    // over 600 updates in 0.5 s give 1.2 million a second.
    state.counters["animators_per_s"] =
        benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate);
    benchmark::DoNotOptimize(BobListener::heard);
    engine::World::Get().Reset();
}
BENCHMARK(BM_AnimatorUpdate)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
