// A stage of 100 order checks, the heaviest signal mechanism (every frame after its light show it
// turns the markers of its pads), each with three pads, three lights and a marker per pad, built in
// code on one part, apart from each other; a player-layer body visits each so every check runs its show.
// Measured once every show has finished: one frame holding one fixed step, against the same stage
// with no order check, and the heap allocations per frame (target: none).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/GameBoot.h"
#include "engine/app/MainLoop.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "game/machinery/framework/MachineryDefine.h"
#include "game/machinery/signals/CheckOrderColliderMachinery.h"
#include "game/machinery/signals/CheckOrderMangerMachinery.h"
#include "game/stage/PartEntity.h"
#include "game/stage/PartManager.h"
#include "game/stage/StageManager.h"
#include "game/stage/StartPointEntity.h"
#include "game/timing/TimerManager.h"
#include "tests/support/AllocationCounter.h"

namespace benchorder {

// Passes the engine's three loop callbacks on to the TimerManager singleton, which this bench
// calls from nowhere else. The stage's Enter routine runs on this behaviour too, so it has to
// exist before the stage is entered.
class OrderBenchDriver : public engine::Behaviour {
    ENGINE_COMPONENT(OrderBenchDriver)
public:
    void Update() override { game::TimerManager::inst().Update(); }
    void LateUpdate() override { game::TimerManager::inst().LateUpdate(); }
    void FixedUpdate() override { game::TimerManager::inst().FixedUpdate(); }
};
ENGINE_REGISTER(OrderBenchDriver, engine::Behaviour) {
    type.ExecutionOrder(-1000);
}

constexpr float kFrame = 0.02f;
// Tied to targetSum in BuildMap: the pads' masks are 1, 2 and 4, which add up to 7. A fourth pad
// would bring mask 8 and a sum of 15.
constexpr int kPads = 3;

// The position is local to the parent; with a null parent, as for the visitor, it is the world
// position.
engine::GameObject* Node(const std::string& name, engine::Transform* parent,
                         glm::vec3 position = glm::vec3(0.0f)) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(position);
    return go;
}

// Builds the same floor, part and start point for any count, so 0 checks gives the baseline stage.
// The returned pointers do not own the checks, which belong to their game objects.
std::vector<game::CheckOrderMangerMachinery*> BuildMap(int checks) {
    std::vector<game::CheckOrderMangerMachinery*> out;
    engine::GameObject* map = engine::GameObject::Create("MapRoot");
    Node("Floor", map->transform(), {0.0f, -0.5f, 0.0f})->AddComponent<engine::BoxCollider>()->size = {40, 1,
                                                                                                       40};
    engine::GameObject* part = Node("Part_1", map->transform());
    engine::GameObject* start =
        Node("Start", Node("StartPoint", part->transform())->transform(), {0, 1, -15});
    auto* trigger = start->AddComponent<engine::BoxCollider>();
    trigger->size = {4.0f, 2.0f, 2.0f};
    trigger->isTrigger = true;
    start->AddComponent<game::StartPointEntity>()->_bornPoint =
        Node("BornPoint", start->transform())->transform();
    engine::GameObject* component = Node("Component", part->transform());
    for (int c = 0; c < checks; ++c) {
        // Ten checks a row, 12 units apart both ways: check 37 is in column 7, row 3, so at x = 84
        // and z = 10 + 36 = 46. The pads reach only 3 units to each side of their check, so
        // neighbours stay apart.
        engine::GameObject* go = Node("Order_" + std::to_string(c), component->transform(),
                                      {(c % 10) * 12.0f, 1, 10 + (c / 10) * 12.0f});
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->size = {2, 2, 2};
        box->isTrigger = true;
        auto* check = go->AddComponent<game::CheckOrderMangerMachinery>();
        check->interval = 0.05f;
        check->targetSum = 7.0f;
        for (int p = 0; p < kPads; ++p) {
            engine::GameObject* pad =
                Node("Pad_" + std::to_string(p), go->transform(), {p * 3.0f - 3.0f, 0, 5});
            Node("Marker", Node("Base", pad->transform())->transform());
            auto* padBox = pad->AddComponent<engine::BoxCollider>();
            padBox->isTrigger = true;
            auto* m = pad->AddComponent<game::CheckOrderColliderMachinery>();
            // One bit per pad, so that each combination of pads has its own sum.
            m->mask = 1u << p;
            m->targetMachinery = check;
            // CheckTS and lightList are filled in the same pass, so index p means the same pad and
            // light in both.
            check->CheckTS.emplace_back(pad->transform());
            engine::GameObject* light = Node("Light_" + std::to_string(p), go->transform(), {p * 1.0f, 2, 0});
            Node("Glow", light->transform());
            check->lightList.emplace_back(light);
        }
        out.push_back(check);
    }
    return out;
}

void BM_OrderChecksFixedStep(benchmark::State& state) {
    const int checks = static_cast<int>(state.range(0));
    benchsupport::BootForStage();
    for (int i = 0; i < 3; ++i) engine::MainLoop::Get().Frame(kFrame);
    engine::GameObject* host = engine::GameObject::Create("OrderBenchDriver");
    // The host must outlive any scene change during the stage's entry, since it carries both the
    // routine and the timers.
    engine::DontDestroyOnLoad(host);
    auto* driver = host->AddComponent<OrderBenchDriver>();
    std::vector<game::CheckOrderMangerMachinery*> list = BuildMap(checks);
    game::StageManager& stage = game::StageManager::inst();
    // Added before Enter starts, so the Loaded state cannot pass unheard; Play then takes the
    // stage on towards Playing, which the loop below waits for.
    stage.StateChanged.AddListener([](game::StageState s) {
        if (s == game::StageState::Loaded) game::StageManager::inst().Play(true);
    });
    engine::StartRoutine(driver, stage.Enter(nullptr, false, true));
    // The routine moves on only as frames run. The wait ends at Playing or after 300 frames, 6 s
    // of simulated time.
    for (int i = 0; i < 300 && stage.state() != game::StageState::Playing; ++i)
        engine::MainLoop::Get().Frame(kFrame);
    // The player's body visits every check once they are set up (the checks stand apart).
    engine::GameObject* player = Node("Visitor", nullptr, {0, 1, -30});
    player->SetLayer(static_cast<int>(game::ELayerDefine::UserBall));
    player->AddComponent<engine::Rigidbody>()->isKinematic = true;
    auto* visitor = player->AddComponent<engine::SphereCollider>();
    visitor->radius = 0.3f;
    // The handler is called directly with the visitor's collider, so one body reaches all checks
    // at once while it stays at z = -30.
    for (auto* c : list) c->OnTriggerEnter(visitor);
    for (int i = 0; i < 100; ++i) engine::MainLoop::Get().Frame(kFrame);  // shows run and finish
    // A show still running would mix its own work into the steady figure, so the run is given up
    // before any timing.
    for (auto* c : list)
        if (!c->showFinished()) {
            state.SkipWithError("an order check did not finish its show");
            return;
        }
    long allocations = 0, frames = 0;
    for (auto _ : state) {
        // Counting around Frame alone keeps allocations made by the benchmark library between
        // iterations out of the figure.
        long before = testsupport::AllocationCount();
        engine::MainLoop::Get().Frame(kFrame);
        allocations += testsupport::AllocationCount() - before;
        ++frames;
    }
    state.counters["order_checks"] = checks;
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / frames : 0.0;
}
// The time at 100 less the time at 0, divided by 100, is the cost of one check.
BENCHMARK(BM_OrderChecksFixedStep)->Arg(0)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace benchorder

BENCHMARK_MAIN();
