// A frame of play on the first stage: the ball pushed round in circles through the same path the
// joystick feeds, timers, the controller's push, the physics step with its trigger events, the
// stage camera. Compared with stepping the physics world alone on the same stage, the difference
// is what stage play costs; "allocs_per_frame" counts heap allocations in a steady frame.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/app/EngineSystems.h"
#include "engine/app/MainLoop.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/scene/World.h"
#include "game/ball/BallEntity.h"
#include "game/camera/CameraManager.h"
#include "game/data/AssetManager.h"
#include "game/frame/SingletonRegistry.h"
#include "game/stage/StageManager.h"
#include "game/timing/TimerManager.h"
#include "tests/support/AllocationCounter.h"


namespace benchstage {

// Forwards the frame, late and fixed calls to the timers, as the entry component does.
class BenchDriver : public engine::Behaviour {
    ENGINE_COMPONENT(BenchDriver)
public:
    void Update() override { game::TimerManager::inst().Update(); }
    void LateUpdate() override { game::TimerManager::inst().LateUpdate(); }
    void FixedUpdate() override { game::TimerManager::inst().FixedUpdate(); }
};
ENGINE_REGISTER(BenchDriver, engine::Behaviour) {
    type.ExecutionOrder(-1000);
}

constexpr float kFrame = 0.02f;  // one fixed step a frame

bool EnterStage() {
    engine::World::Get().Reset();
    engine::PhysicsWorld::Get().Reset();
    game::SingletonRegistry::DestroyAll();
    engine::MainLoop::Get().ClearHooks();
    engine::MainLoop::Get().ResetTime();
    engine::AssetStore::Get().SetRoot(ROLLWORK_ASSETS_DIR);
    engine::InstallEngineSystems();
    int before = engine::PhysicsWorld::Get().stepCount();
    for (int i = 0; i < 3; ++i) engine::MainLoop::Get().Frame(kFrame);
    if (engine::PhysicsWorld::Get().stepCount() == before)
        engine::MainLoop::Get().AddHook(engine::LoopPhase::FixedStep, "physics", [] {
            if (engine::Physics::autoSimulation)
                engine::PhysicsWorld::Get().Step(engine::Time::fixedDeltaTime);
        });
    game::AssetManager::inst().Init();
    game::TimerManager::inst().Init();
    game::CameraManager::inst().Init();
    engine::GameObject* host = engine::GameObject::Create("BenchDriver");
    engine::DontDestroyOnLoad(host);
    auto* driver = host->AddComponent<BenchDriver>();
    static game::StageConfig record;
    record.id = 1;
    record.scene = "Stage_1_1";
    game::StageManager& stage = game::StageManager::inst();
    stage.StateChanged.Add([](game::StageState s) {
        if (s == game::StageState::Loaded) game::StageManager::inst().Play(true);
    });
    engine::StartRoutine(driver, stage.Enter(&record, false, false));
    for (int i = 0; i < 300 && stage.state() != game::StageState::Playing; ++i)
        engine::MainLoop::Get().Frame(kFrame);
    return stage.state() == game::StageState::Playing;
}

// Circles on the first floor: the push turns slowly, so the ball keeps rolling and touching.
void Steer(int frame) {
    game::StageManager& stage = game::StageManager::inst();
    float a = static_cast<float>(frame) * 0.03f;
    stage.forceAngle = a;
    stage.forceDirection = glm::vec2(std::cos(a), std::sin(a)) * 0.5f;
    if (game::BallEntity* ball = stage.currentBall()) {
        glm::vec3 p = ball->transform()->position();
        if (p.y < -1.0f || std::fabs(p.x) > 2.5f || p.z < -1.0f || p.z > 12.0f) {
            ball->transform()->SetPosition({0.0f, 0.6f, 5.0f});
            ball->SetVelocity(glm::vec3(0.0f));
        }
    }
}

void BM_StageFrame(benchmark::State& state) {
    if (!EnterStage()) {
        state.SkipWithError("the stage did not start");
        return;
    }
    int frame = 0;
    for (int i = 0; i < 100; ++i) {  // warm up the lists and caches
        Steer(frame++);
        engine::MainLoop::Get().Frame(kFrame);
    }
    long allocations = 0, frames = 0;
    int steps = engine::PhysicsWorld::Get().stepCount();
    for (auto _ : state) {
        Steer(frame++);
        long before = testsupport::AllocationCount();
        engine::MainLoop::Get().Frame(kFrame);
        allocations += testsupport::AllocationCount() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / frames : 0.0;
    state.counters["steps_per_frame"] =
        frames ? static_cast<double>(engine::PhysicsWorld::Get().stepCount() - steps) / frames : 0.0;
}
BENCHMARK(BM_StageFrame)->Unit(benchmark::kMicrosecond);

void BM_StagePhysicsOnly(benchmark::State& state) {
    if (!EnterStage()) {
        state.SkipWithError("the stage did not start");
        return;
    }
    int frame = 0;
    for (auto _ : state) {
        Steer(frame++);
        engine::PhysicsWorld::Get().Step(kFrame);
    }
}
BENCHMARK(BM_StagePhysicsOnly)->Unit(benchmark::kMicrosecond);

}  // namespace benchstage

BENCHMARK_MAIN();
