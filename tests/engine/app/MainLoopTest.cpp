/*
 * Runs the main loop one frame at a time with chosen frame lengths and checks what ran, how often
 * and in what order. The component and the hooks append their names to one shared list, which the
 * tests compare or count. The loop, the world and the clock are global, so the fixture resets them
 * around each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "engine/app/HeadlessRunner.h"
#include "engine/app/MainLoop.h"
#include "engine/core/Time.h"
#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

// Grows until cleared, so a count taken after several frames covers all of them.
std::vector<std::string> g_calls;

class Stepper : public Behaviour {
    ENGINE_COMPONENT(Stepper)
public:
    void FixedUpdate() override { g_calls.push_back("fixed"); }
    void Update() override { g_calls.push_back("update"); }
    void LateUpdate() override { g_calls.push_back("late"); }
};

class Loop : public ::testing::Test {
protected:
    void SetUp() override {
        World::Get().Reset();
        RoutineRunner::Clear();
        MainLoop::Get().ClearHooks();
        MainLoop::Get().ResetTime();
        g_calls.clear();
    }
    void TearDown() override {
        // The hooks live in the global loop, and one of them captures a test's local by reference,
        // so none may stay behind for a later frame.
        MainLoop::Get().ClearHooks();
        World::Get().Reset();
        MainLoop::Get().ResetTime();
    }
};

TEST_F(Loop, PhasesRunInOrderWithAsManyFixedStepsAsTimeHolds) {
    GameObject::Create("o")->AddComponent<Stepper>();
    MainLoop& loop = MainLoop::Get();
    loop.AddHook(LoopPhase::FixedStep, "physics", [] { g_calls.push_back("physics"); });
    loop.AddHook(LoopPhase::AfterUpdate, "tweens", [] { g_calls.push_back("tweens"); });
    loop.AddHook(LoopPhase::AfterLate, "late tweens", [] { g_calls.push_back("late tweens"); });
    loop.AddHook(LoopPhase::Render, "render", [] { g_calls.push_back("render"); });
    loop.Frame(0.045f);  // holds two fixed steps of 0.02 s, 0.005 s carried
    // The FixedStep hook follows FixedUpdate within each step, not once after all of the frame's
    // steps.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"fixed", "physics", "fixed", "physics", "update", "tweens",
                                                 "late", "late tweens", "render"}));
    g_calls.clear();
    loop.Frame(0.015f);  // 0.005 + 0.015 = one step
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "fixed"), 1);
}

TEST_F(Loop, AfterAligningTheFixedStepsFallTheSameHoweverManyFramesCameBefore) {
    GameObject::Create("o")->AddComponent<Stepper>();
    MainLoop& loop = MainLoop::Get();
    // Frames of 1/60 s against steps of 0.02 s: the time carried over differs with the number of
    // frames before (six phases), and so, without aligning, does the frame of each step after.
    auto stepsPerFrameAfter = [&](int framesBefore) {
        loop.ResetTime();
        for (int i = 0; i < framesBefore; ++i) loop.Frame(1.0f / 60.0f);
        loop.AlignFixedSteps();
        std::vector<long> steps;
        for (int i = 0; i < 30; ++i) {
            g_calls.clear();
            loop.Frame(1.0f / 60.0f);
            steps.push_back(std::count(g_calls.begin(), g_calls.end(), "fixed"));
        }
        return steps;
    };
    const std::vector<long> first = stepsPerFrameAfter(0);
    EXPECT_EQ(first[0], 0) << "the first step falls a whole step after aligning";
    // 30 / 60 s is 0.5 s, and 25 steps of 0.02 s fill it exactly: the last step is due right at
    // the end of the last frame, so time lost to rounding would show here.
    EXPECT_EQ(std::accumulate(first.begin(), first.end(), 0L), 25) << "30 frames of 1/60 s hold 25 steps";
    // Six frames last 0.1 s, exactly five steps, so the carried time repeats after six and these
    // counts cover every case.
    for (int before = 1; before <= 6; ++before) EXPECT_EQ(stepsPerFrameAfter(before), first) << before;
}

TEST_F(Loop, TimeScaleZeroStopsFrameTimeAndFixedStepsButNotUnscaledTime) {
    GameObject::Create("o")->AddComponent<Stepper>();
    Time::timeScale = 0.0f;
    HeadlessRunner runner(0.1f);
    runner.RunFrames(5);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "fixed"), 0);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "update"), 5);
    EXPECT_EQ(Time::deltaTime, 0.0f);
    EXPECT_DOUBLE_EQ(Time::time, 0.0);
    EXPECT_NEAR(Time::unscaledTime, 0.5, 1e-6);
    Time::timeScale = 0.5f;
    // The list still holds the five stopped frames, but they added no fixed step, so the total is
    // this frame's alone.
    runner.RunFrames(1);  // 0.05 s of scaled time: two fixed steps
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "fixed"), 2);
}

TEST_F(Loop, RunUntilStopsAtThePredicateOrTheLimit) {
    HeadlessRunner runner(0.25f);
    EXPECT_TRUE(runner.RunUntil([] { return Time::time >= 2.0; }, 10.0f));
    // Eight frames of 0.25 s reach 2.0 exactly, as 0.25 has no rounding error in binary.
    EXPECT_EQ(Time::frameCount, 8u);
    // The limit counts from the call, not from time zero: 1 s is four more frames, 8 + 4 = 12.
    EXPECT_FALSE(runner.RunUntil([] { return false; }, 1.0f));
    EXPECT_EQ(Time::frameCount, 12u);
}

TEST_F(Loop, DestroyedInUpdateIsGoneAfterTheFrame) {
    GameObject* o = GameObject::Create("o");
    Ref<GameObject> ref(o);
    MainLoop::Get().AddHook(LoopPhase::AfterUpdate, "destroy", [&] {
        // The reference turns false once its object is destroyed, which both this guard and the
        // final check rely on.
        if (ref) Destroy(ref.Get());
    });
    MainLoop::Get().Frame(0.016f);
    EXPECT_FALSE(ref);
}

}  // namespace

ENGINE_REGISTER(Stepper, engine::Behaviour) {}
