/*
 * Runs one frame in a set order: clocks, pending loads and queued work, fixed steps, Update,
 * routines, LateUpdate, rendering, end of frame and the destroy queue. Modules join through hooks,
 * kept per phase and called in the order they were added. Scaled time gathers in the accumulator
 * and is spent in whole fixed steps.
 */
#include "engine/app/MainLoop.h"

#include <algorithm>

#include "engine/core/MainThreadQueue.h"
#include "engine/core/Time.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

namespace engine {

MainLoop& MainLoop::Get() {
    static MainLoop loop;
    return loop;
}

int MainLoop::AddHook(LoopPhase phase, std::string name, std::function<void()> hook) {
    // Ids only count up, even across ClearHooks, so an old id does not match a later hook.
    int id = _nextId++;
    _hooks[static_cast<int>(phase)].push_back(Hook{id, std::move(name), std::move(hook)});
    return id;
}

void MainLoop::RemoveHook(int id) {
    for (auto& list : _hooks)
        list.erase(std::remove_if(list.begin(), list.end(), [&](const Hook& h) { return h.id == id; }),
                   list.end());
}

bool MainLoop::HasHook(int id) const {
    for (const auto& list : _hooks)
        for (const Hook& h : list)
            if (h.id == id) return true;
    return false;
}

void MainLoop::ClearHooks() {
    for (auto& list : _hooks) list.clear();
}

void MainLoop::RunHooks(LoopPhase phase) {
    // The list is walked in place, so a hook must not add or remove hooks of its own phase while
    // it runs.
    for (const Hook& h : _hooks[static_cast<int>(phase)]) h.fn();
}

void MainLoop::ResetTime() {
    Time::ResetAll();
    _fixedAccumulator = 0.0;
}

void MainLoop::AlignFixedSteps() {
    _fixedAccumulator = 0.0;
}

void MainLoop::Frame(float unscaledSeconds) {
    World& world = World::Get();
    float unscaled = std::max(0.0f, unscaledSeconds);
    ++Time::frameCount;
    Time::unscaledDeltaTime = unscaled;
    Time::unscaledTime += unscaled;
    // The cap comes before the scale: with a maximum of 0.1 and a scale of 2, a frame of 0.5 s
    // gives 0.2.
    Time::deltaTime = std::min(unscaled, maximumDeltaTime) * std::max(0.0f, Time::timeScale);
    Time::time += Time::deltaTime;

    SceneManager::ProcessPendingLoads();
    MainThreadQueue::Drain();
    RunHooks(LoopPhase::FrameStart);

    // Fixed steps. The accumulator holds scaled time, so a time scale of 0 runs none.
    _fixedAccumulator += Time::deltaTime;
    int steps = 0;
    float frameDelta = Time::deltaTime;
    // The small tolerance keeps a frame of just one step's length from missing its step through
    // rounding.
    while (Time::fixedDeltaTime > 0.0f && _fixedAccumulator >= Time::fixedDeltaTime - 1e-7) {
        if (steps == maximumFixedStepsPerFrame) {
            // At the step limit the backlog is dropped, so slow steps cannot pile up ever more of
            // them.
            _fixedAccumulator = 0.0;
            break;
        }
        _fixedAccumulator -= Time::fixedDeltaTime;
        ++steps;
        Time::inFixedStep = true;
        Time::fixedTime += Time::fixedDeltaTime;
        Time::deltaTime = Time::fixedDeltaTime;  // what code reads inside a fixed step
        world.RunFixedUpdate();
        RunHooks(LoopPhase::FixedStep);
        Time::inFixedStep = false;
        Time::deltaTime = frameDelta;
    }
    // The tolerance can leave a tiny negative rest.
    if (_fixedAccumulator < 0.0) _fixedAccumulator = 0.0;

    world.RunUpdate();
    RunHooks(LoopPhase::AfterUpdate);
    RoutineRunner::Step();

    world.RunLateUpdate();
    RunHooks(LoopPhase::AfterLate);

    RunHooks(LoopPhase::Render);

    RoutineRunner::StepEndOfFrame();
    RunHooks(LoopPhase::EndOfFrame);
    world.ProcessDestroyQueue();
}

}  // namespace engine
