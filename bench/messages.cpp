// Message delivery: a send to an object with ten components, and a broadcast down a tree of 1,000
// objects. Delivery is on the hot path of every mechanism signal.
#include <benchmark/benchmark.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/Messages.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/scene/World.h"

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

void BroadcastToThousandObjects(benchmark::State& state) {
    engine::World::Get().Reset();
    engine::GameObject* root = engine::GameObject::Create("root");
    // Ten groups of ten parts of ten objects, plus the groups and parts themselves: 1,111 objects.
    for (int g = 0; g < 10; ++g) {
        auto* group = engine::GameObject::Create("group", root->transform());
        for (int p = 0; p < 10; ++p) {
            auto* part = engine::GameObject::Create("part", group->transform());
            for (int m = 0; m < 10; ++m)
                engine::GameObject::Create("mechanism", part->transform())->AddComponent<Receiver>();
        }
    }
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
