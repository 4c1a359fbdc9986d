// The main loop: one thread, one frame at a time, in this order:
//   start of frame   scene loads asked for, work posted to the main thread, input
//   fixed steps      as many as the accumulated scaled time holds (default 0.02 s each):
//                    FixedUpdate of components, fixed-step tweens, the physics step and its events
//   update           Update of components (the game's frame timers run here), tweens, animators,
//                    unscaled tweens, routines
//   late update      LateUpdate of components (the camera runs last by execution order), late tweens
//   render
//   end of frame     routines waiting for the end of the frame, destruction
// The time scale scales frame time and fixed steps (0 stops both); unscaled time runs on.
// Modules plug into the phases through hooks, so the loop knows no module but the scene graph.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class LoopPhase {
    FrameStart,   // after scene loads and the main-thread queue: input
    FixedStep,    // after FixedUpdate: fixed tweens, then physics (added in that order)
    AfterUpdate,  // after Update: tweens, animators, unscaled tweens (routines follow)
    AfterLate,    // after LateUpdate: late tweens
    Render,
    EndOfFrame,  // after end-of-frame routines, before destruction
    Count
};

class MainLoop {
public:
    static MainLoop& Get();

    // Hooks run in the order added; `name` is for diagnostics. Answers an id for RemoveHook.
    int AddHook(LoopPhase phase, std::string name, std::function<void()> hook);
    void RemoveHook(int id);
    bool HasHook(int id) const;
    void ClearHooks();

    // Runs one frame that lasted `unscaledSeconds` of real (or virtual) time.
    void Frame(float unscaledSeconds);

    // Frame time is clamped to this, as a long hitch should not become one huge step.
    float maximumDeltaTime = 1.0f / 3.0f;
    // At most this many fixed steps per frame; the rest of the time is dropped.
    int maximumFixedStepsPerFrame = 10;

    // Resets clocks and the fixed-step accumulator (tests).
    void ResetTime();
    // Drops the time left over toward the next fixed step, so that the next one falls a whole step
    // from now: a stage started here takes its steps at the same moments of its own time however
    // many frames came before it (a replay plays the same after a boot of any length).
    void AlignFixedSteps();

private:
    MainLoop() = default;
    void RunHooks(LoopPhase phase);
    struct Hook {
        int id;
        std::string name;
        std::function<void()> fn;
    };
    std::vector<Hook> _hooks[static_cast<int>(LoopPhase::Count)];
    int _nextId = 1;
    double _fixedAccumulator = 0.0;
};

}  // namespace engine
