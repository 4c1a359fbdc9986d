// 100 moving boards at once, each carrying a resting wooden ball along a drawn path without end
// (the board's tween runs in the physics step and moves a kinematic body every step, the heaviest
// per-step work of the moving mechanisms). Measured: one frame holding one fixed step with the
// boards standing still (Arg 0), moving (Arg 1) and moving with a pause of 0.5 s at each end (Arg 2),
// so the difference is what the movement costs;
// "allocs_per_frame" counts heap allocations in the steady state: none. A board that turns round at
// an end makes a new tween, whose record comes from the storage of freed tweens and whose callbacks
// are small enough to need no heap (before that, about 1 allocation a frame, 4 a turn-round). With
// pauses (Arg 2) each pause still starts a timer through the mechanism base, about 3 allocations.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/support/GameBoot.h"
#include "engine/app/MainLoop.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/mechanisms/boards/MoveBoardMachinery.h"
#include "game/timing/TimerManager.h"
#include "tests/support/AllocationCounter.h"

namespace {

constexpr float kFrame = 0.02f;  // one fixed step a frame
constexpr int kBoards = 100;

void BuildBoards(bool moving, float pause) {
    for (int i = 0; i < kBoards; ++i) {
        glm::vec3 at((i % 10) * 12.0f, 0.0f, (i / 10) * 12.0f);
        engine::GameObject* holder = engine::GameObject::Create("Board_" + std::to_string(i));
        engine::GameObject* instance = engine::GameObject::Create("BoardInstance", holder->transform());
        instance->transform()->SetPosition(at);
        instance->AddComponent<engine::BoxCollider>()->size = {3.0f, 0.4f, 3.0f};
        instance->AddComponent<engine::Rigidbody>()->isKinematic = true;
        engine::GameObject* pathGo = engine::GameObject::Create("BoardPath");
        auto* line = pathGo->AddComponent<engine::LineRenderer>();
        line->SetPositions({at, at + glm::vec3(6, 0, 0), at + glm::vec3(6, 2, 6), at + glm::vec3(0, 0, 6)});
        auto* board = holder->AddComponent<game::MoveBoardMachinery>();
        board->machineryInstance = instance;
        board->customPath = line;
        board->duration = 8.0f;
        board->startMoving = moving;
        board->pauseTime = pause;
        board->OnInit(nullptr, nullptr);
        board->Activate();
        engine::GameObject* ball = engine::GameObject::Create("Ball_wood_" + std::to_string(i));
        ball->SetTag("Ball");
        ball->transform()->SetPosition(at + glm::vec3(0.0f, 0.71f, 0.0f));
        ball->AddComponent<engine::SphereCollider>()->radius = 0.5f;
        auto* body = ball->AddComponent<engine::Rigidbody>();
        body->mass = 1.9f;
        body->drag = 0.9f;
    }
}

void BM_MovingBoardsFixedStep(benchmark::State& state) {
    bool moving = state.range(0) != 0;
    float pause = state.range(0) == 2 ? 0.5f : 0.0f;
    benchsupport::BootForStage();
    // The game's entry component is not there: with pauses, the boards' timers run from hooks.
    const int frameHook = pause > 0.0f
                              ? engine::MainLoop::Get().AddHook(engine::LoopPhase::AfterUpdate, "game timers",
                                                                [] { game::TimerManager::inst().Update(); })
                              : -1;
    BuildBoards(moving, pause);
    // The balls settle, and every board turns round once (a leg takes 8 s), which fills the tween
    // storage that later turns reuse: what follows is the steady state.
    for (int i = 0; i < 450; ++i) engine::MainLoop::Get().Frame(kFrame);
    long allocations = 0, frames = 0;
    int steps = engine::PhysicsWorld::Get().stepCount();
    for (auto _ : state) {
        long before = testsupport::AllocationCount();
        engine::MainLoop::Get().Frame(kFrame);
        allocations += testsupport::AllocationCount() - before;
        ++frames;
    }
    if (frameHook >= 0) engine::MainLoop::Get().RemoveHook(frameHook);
    state.counters["boards"] = moving ? kBoards : 0;
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / frames : 0.0;
    state.counters["steps_per_frame"] =
        frames ? static_cast<double>(engine::PhysicsWorld::Get().stepCount() - steps) / frames : 0.0;
}
BENCHMARK(BM_MovingBoardsFixedStep)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
