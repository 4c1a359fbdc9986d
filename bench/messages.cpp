// Message delivery: a send to an object with ten components, and a broadcast down a tree of 1,000
// objects. Delivery is on the hot path of every mechanism signal. BM_BroadcastRatio sets the
// broadcast beside a hand-written walk of the same tree that calls each receiver directly (the
// least any delivery by name can cost) and reports microseconds a broadcast, the ratio of the two
// and the heap allocations of a steady broadcast (it should read 0).
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/scene/GameObject.h"
#include "engine/scene/Messages.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/scene/World.h"
#include "tests/support/AllocationCounter.h"

namespace {

class Receiver : public engine::Behaviour {
    ENGINE_COMPONENT(Receiver)
public:
    int pushes = 0;
    void Push(int amount) { pushes += amount; }
};

void SendToTenComponents(benchmark::State& state) {
    engine::World::Get().Reset();
    engine::GameObject* o = engine::GameObject::Create("target");
    for (int i = 0; i < 10; ++i) o->AddComponent<Receiver>();
    const std::string method = "ButtonMachineryPush";
    for (auto _ : state) benchmark::DoNotOptimize(engine::SendMessage(o, method, engine::Value(1)));
    engine::World::Get().Reset();
}
BENCHMARK(SendToTenComponents);

// Ten groups of ten parts of ten objects, plus the groups and parts themselves: 1,111 objects.
engine::GameObject* BuildTree() {
    engine::GameObject* root = engine::GameObject::Create("root");
    for (int g = 0; g < 10; ++g) {
        auto* group = engine::GameObject::Create("group", root->transform());
        for (int p = 0; p < 10; ++p) {
            auto* part = engine::GameObject::Create("part", group->transform());
            for (int m = 0; m < 10; ++m)
                engine::GameObject::Create("mechanism", part->transform())->AddComponent<Receiver>();
        }
    }
    return root;
}

// The same walk as a broadcast (active objects, every component) calling Push directly.
void PlainWalk(engine::GameObject* o, int amount) {
    if (!o->activeInHierarchy()) return;
    static const engine::TypeInfo& receiver = Receiver::StaticType();
    for (const auto& c : o->components())
        if (&c->GetType() == &receiver) static_cast<Receiver*>(c.get())->Push(amount);
    for (engine::Transform* child : o->transform()->children()) PlainWalk(child->gameObject(), amount);
}

void BM_BroadcastRatio(benchmark::State& state) {
    engine::World::Get().Reset();
    engine::GameObject* root = BuildTree();
    const std::string method = "ButtonMachineryPush";
    const engine::Value one(1);
    for (int i = 0; i < 100; ++i) engine::BroadcastMessage(root, method, one);  // caches filled
    using Clock = std::chrono::steady_clock;
    Clock::duration ours{}, plain{};
    long allocations = 0;
    for (auto _ : state) {
        long before = testsupport::AllocationCount();
        auto t0 = Clock::now();
        benchmark::DoNotOptimize(engine::BroadcastMessage(root, method, one));
        auto t1 = Clock::now();
        allocations += testsupport::AllocationCount() - before;
        PlainWalk(root, 1);
        auto t2 = Clock::now();
        ours += t1 - t0;
        plain += t2 - t1;
    }
    double n = static_cast<double>(state.iterations());
    double oursUs = std::chrono::duration<double, std::micro>(ours).count() / n;
    double plainUs = std::chrono::duration<double, std::micro>(plain).count() / n;
    state.counters["broadcast_us"] = oursUs;
    state.counters["plain_walk_us"] = plainUs;
    state.counters["ratio"] = plainUs > 0 ? oursUs / plainUs : 0.0;
    state.counters["allocs_per_broadcast"] = static_cast<double>(allocations) / n;
    engine::World::Get().Reset();
}
BENCHMARK(BM_BroadcastRatio)->Unit(benchmark::kMicrosecond);

void BroadcastToThousandObjects(benchmark::State& state) {
    engine::World::Get().Reset();
    engine::GameObject* root = BuildTree();
    const std::string method = "ButtonMachineryPush";
    for (auto _ : state) benchmark::DoNotOptimize(engine::BroadcastMessage(root, method, engine::Value(1)));
    state.SetItemsProcessed(state.iterations() * 1111);
    engine::World::Get().Reset();
}
BENCHMARK(BroadcastToThousandObjects);

}  // namespace

ENGINE_REGISTER(Receiver, engine::Behaviour) {
    type.Handler("ButtonMachineryPush", &Receiver::Push);
}

BENCHMARK_MAIN();
