// A stage of 1,000 idle mechanisms: 10 parts, each with a "Component" node of 100 objects that carry
// a mechanism doing nothing, built in code. Measured: one frame holding one fixed step (timers,
// the controller's push, physics and its events, the camera) with 0 and with 100 mechanisms a
// part, so the difference is what idle mechanisms cost, and one BoardcastMessageToMachinery to
// all of them ("items" are mechanisms reached). "allocs_per_call" counts heap allocations.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/GameBoot.h"
#include "engine/app/EngineSystems.h"
#include "engine/app/MainLoop.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Time.h"
#include "engine/core/Value.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Messages.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/scene/World.h"
#include "game/ball/BallEntity.h"
#include "game/camera/CameraManager.h"
#include "game/core/SingletonRegistry.h"
#include "game/data/AssetManager.h"
#include "game/machinery/framework/BaseMachinery.h"
#include "game/stage/PartEntity.h"
#include "game/stage/PartManager.h"
#include "game/stage/StageManager.h"
#include "game/stage/StartPointEntity.h"
#include "game/timing/TimerManager.h"
#include "tests/support/AllocationCounter.h"

namespace benchmech {

// Forwards the frame, late and fixed calls to the timers, as the entry component does.
class MechanismBenchDriver : public engine::Behaviour {
    ENGINE_COMPONENT(MechanismBenchDriver)
public:
    void Update() override { game::TimerManager::inst().Update(); }
    void LateUpdate() override { game::TimerManager::inst().LateUpdate(); }
    void FixedUpdate() override { game::TimerManager::inst().FixedUpdate(); }
};
ENGINE_REGISTER(MechanismBenchDriver, engine::Behaviour) {
    type.ExecutionOrder(-1000);
}

// The trivial mechanism: the framework's lifecycle, and one signal that it counts.
class IdleMachinery : public game::BaseMachinery {
    ENGINE_COMPONENT(IdleMachinery)
public:
    void OnIdleSignal() { ++signals; }
    static inline long signals = 0;
};
ENGINE_REGISTER(IdleMachinery, game::BaseMachinery) {
    type.Handler("IdleSignal", &IdleMachinery::OnIdleSignal);
}

constexpr float kFrame = 0.02f;  // one fixed step a frame
constexpr int kParts = 10;

engine::GameObject* Node(const std::string& name, engine::Transform* parent,
                         glm::vec3 position = glm::vec3(0.0f)) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(position);
    return go;
}

// MapRoot: a long floor, then Part_0 .. Part_9 ten metres apart, each a start point and a
// "Component" node of `perPart` idle mechanisms.
void BuildMap(int perPart) {
    engine::GameObject* map = engine::GameObject::Create("MapRoot");
    engine::GameObject* floor = Node("Floor", map->transform(), {0.0f, -0.5f, 45.0f});
    floor->AddComponent<engine::BoxCollider>()->size = {12.0f, 1.0f, 110.0f};
    for (int p = 0; p < kParts; ++p) {
        engine::GameObject* part = Node("Part_" + std::to_string(p), map->transform());
        engine::GameObject* startNode = Node("StartPoint", part->transform());
        engine::GameObject* start = Node("Start", startNode->transform(), {0.0f, 1.0f, p * 10.0f});
        auto* trigger = start->AddComponent<engine::BoxCollider>();
        trigger->size = {4.0f, 2.0f, 2.0f};
        trigger->isTrigger = true;
        engine::GameObject* born = Node("BornPoint", start->transform(), {0.0f, -0.4f, 0.0f});
        start->AddComponent<game::StartPointEntity>()->_bornPoint = born->transform();
        engine::GameObject* component = Node("Component", part->transform());
        for (int m = 0; m < perPart; ++m)
            Node("Idle_" + std::to_string(m), component->transform(), {0.0f, 0.0f, p * 10.0f + 3.0f})
                ->AddComponent<IdleMachinery>();
    }
}

// The stage entered in direct play (the map already stands), playing; answers the mechanisms found.
int EnterStage(int perPart) {
    benchsupport::BootForStage();
    for (int i = 0; i < 3; ++i) engine::MainLoop::Get().Frame(kFrame);
    engine::GameObject* host = engine::GameObject::Create("MechanismBenchDriver");
    engine::DontDestroyOnLoad(host);
    auto* driver = host->AddComponent<MechanismBenchDriver>();
    BuildMap(perPart);
    game::StageManager& stage = game::StageManager::inst();
    stage.StateChanged.AddListener([](game::StageState s) {
        if (s == game::StageState::Loaded) game::StageManager::inst().Play(true);
    });
    engine::StartRoutine(driver, stage.Enter(nullptr, false, true));
    for (int i = 0; i < 300 && stage.state() != game::StageState::Playing; ++i)
        engine::MainLoop::Get().Frame(kFrame);
    if (stage.state() != game::StageState::Playing) return -1;
    int found = 0;
    for (const auto& part : stage.partManager()->parts())
        found += static_cast<int>(part->machineryAll().size());
    return found;
}

// One frame holding one fixed step, the ball resting at the first start point.
void BM_IdleMechanismsFixedStep(benchmark::State& state) {
    int perPart = static_cast<int>(state.range(0));
    int found = EnterStage(perPart);
    if (found != perPart * kParts) {
        state.SkipWithError("the stage did not start with all its mechanisms");
        return;
    }
    for (int i = 0; i < 100; ++i) engine::MainLoop::Get().Frame(kFrame);  // warm up lists and caches
    long allocations = 0, frames = 0;
    int steps = engine::PhysicsWorld::Get().stepCount();
    for (auto _ : state) {
        long before = testsupport::AllocationCount();
        engine::MainLoop::Get().Frame(kFrame);
        allocations += testsupport::AllocationCount() - before;
        ++frames;
    }
    state.counters["mechanisms"] = found;
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / frames : 0.0;
    state.counters["steps_per_frame"] =
        frames ? static_cast<double>(engine::PhysicsWorld::Get().stepCount() - steps) / frames : 0.0;
}
BENCHMARK(BM_IdleMechanismsFixedStep)->Arg(0)->Arg(100)->Unit(benchmark::kMicrosecond);

// The signal to every mechanism of every part, as the balls send "OnBallActivate" and the like.
void BM_IdleMechanismsBoardcast(benchmark::State& state) {
    int found = EnterStage(100);
    if (found != 100 * kParts) {
        state.SkipWithError("the stage did not start with all its mechanisms");
        return;
    }
    game::StageManager& stage = game::StageManager::inst();
    const std::string signal = "IdleSignal";
    const engine::Value none;
    stage.BoardcastMessageToMachinery(signal, none, engine::SendMessageOptions::DontRequireReceiver);
    IdleMachinery::signals = 0;
    long allocations = 0, calls = 0;
    for (auto _ : state) {
        long before = testsupport::AllocationCount();
        stage.BoardcastMessageToMachinery(signal, none, engine::SendMessageOptions::DontRequireReceiver);
        allocations += testsupport::AllocationCount() - before;
        ++calls;
    }
    if (IdleMachinery::signals != calls * found) state.SkipWithError("a mechanism missed the signal");
    state.SetItemsProcessed(calls * found);
    state.counters["allocs_per_call"] = calls ? static_cast<double>(allocations) / calls : 0.0;
}
BENCHMARK(BM_IdleMechanismsBoardcast)->Unit(benchmark::kMicrosecond);

}  // namespace benchmech

BENCHMARK_MAIN();
