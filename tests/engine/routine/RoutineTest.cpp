/*
 * Checks when coroutine routines run, wait and end as RoutineRunner drives them. The coroutines
 * append to a log or raise a counter, and the tests compare these after StartRoutine and after
 * frames stepped by hand. Coroutines hold the fixture's log by reference, so TearDown clears the
 * runner while that log still exists. World, runner and clock are global state, which is why they
 * are reset before and after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/routine/Routine.h"
#include "engine/scene/AsyncOperation.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

// A bare owner for routines: something the tests can disable, deactivate or destroy.
class Host : public Behaviour {
    ENGINE_COMPONENT(Host)
};

// Awaited through a shared_ptr; the waiting routine goes on once IsPending() turns false.
struct Flag {
    bool pending = true;
    bool IsPending() const { return pending; }
};

class Routines : public ::testing::Test {
protected:
    void SetUp() override {
        World::Get().Reset();
        RoutineRunner::Clear();
        Time::ResetAll();
        host = GameObject::Create("host")->AddComponent<Host>();
    }
    void TearDown() override {
        RoutineRunner::Clear();
        World::Get().Reset();
        Time::ResetAll();
    }
    // One frame of `dt` scaled seconds: the step, then the end of the frame.
    void Frame(float dt = 0.1f) {
        // The clock moves before the step, so a wait that ends in this frame resumes in it.
        ++Time::frameCount;
        Time::time += dt;
        RoutineRunner::Step();
        RoutineRunner::StepEndOfFrame();
    }
    Host* host = nullptr;
    std::vector<std::string> log;
};

Routine Child(std::vector<std::string>& log) {
    log.push_back("child start");
    co_await NextFrame{};
    log.push_back("child end");
}

Routine Immediate(std::vector<std::string>& log) {
    log.push_back("immediate");
    co_return;
}

Routine Parent(std::vector<std::string>& log) {
    log.push_back("parent start");
    co_await Immediate(log);
    log.push_back("after immediate");
    co_await Child(log);
    log.push_back("parent end");
}

TEST_F(Routines, StartsAtOnceAndRunsChildToItsEndFirst) {
    StartRoutine(host, Parent(log));
    // StartRoutine runs up to the first real suspension: Immediate never suspends, so Parent
    // passes it and stops only at Child's NextFrame.
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "immediate", "after immediate", "child start"}));
    Frame();
    // Child ends and Parent goes on within the same step, so one frame finishes both.
    EXPECT_EQ(log.back(), "parent end");
    EXPECT_EQ(RoutineRunner::Count(), 0u);
}

Routine Seconds(std::vector<std::string>& log) {
    co_await WaitForSeconds{0.25f};
    log.push_back("waited");
    co_await WaitForEndOfFrame{};
    log.push_back("end of frame");
}

TEST_F(Routines, SecondsCountScaledTimeAndStopAtTimeScaleZero) {
    StartRoutine(host, Seconds(log));
    // These frames add up to 0.2 scaled seconds, short of 0.25; the 0.05 added below completes the
    // wait.
    Frame(0.1f);
    Frame(0.0f);  // time scale 0: no scaled time passes
    Frame(0.1f);
    EXPECT_TRUE(log.empty());
    // This frame is spelled out to look at the log between the step and the end of the frame.
    ++Time::frameCount;
    Time::time += 0.05f;
    RoutineRunner::Step();
    EXPECT_EQ(log, std::vector<std::string>{"waited"});
    RoutineRunner::StepEndOfFrame();
    EXPECT_EQ(log.back(), "end of frame");
}

// The flag is taken by value, so the suspended coroutine keeps it alive; the log is only
// referenced and must outlive the routine.
Routine WaitOn(std::shared_ptr<Flag> flag, std::vector<std::string>& log) {
    co_await flag;
    log.push_back("flag");
}

TEST_F(Routines, PendingValuesResumeInTheFirstFrameTheyAreReady) {
    auto flag = std::make_shared<Flag>();
    StartRoutine(host, WaitOn(flag, log));
    Frame();
    EXPECT_TRUE(log.empty());
    flag->pending = false;
    Frame();
    EXPECT_EQ(log, std::vector<std::string>{"flag"});

    // A value that is ready already goes on in the same step.
    log.clear();
    StartRoutine(host, WaitOn(flag, log));
    EXPECT_EQ(log, std::vector<std::string>{"flag"});
}

Routine Forever(int& count) {
    for (;;) {
        ++count;
        co_await NextFrame{};
    }
}

TEST_F(Routines, StopAndDeactivationEndRoutinesDisablingDoesNot) {
    int count = 0;
    RoutineHandle h = StartRoutine(host, Forever(count));
    Frame();
    // One count at the start and one per frame: 2 here, 3 while disabled, and still 3 once the
    // object is inactive.
    EXPECT_EQ(count, 2);
    host->SetEnabled(false);
    Frame();
    EXPECT_EQ(count, 3);
    host->gameObject()->SetActive(false);
    Frame();
    EXPECT_EQ(count, 3);
    EXPECT_FALSE(h.IsRunning());

    host->gameObject()->SetActive(true);
    int other = 0;
    RoutineHandle h2 = StartRoutine(host, Forever(other));
    // Stopped before its first frame, so only the count made at the start remains.
    h2.Stop();
    Frame();
    EXPECT_EQ(other, 1);
    EXPECT_FALSE(h2.IsRunning());
}

Routine WaitOp(AsyncOperationPtr op, std::vector<std::string>& log) {
    co_await op;
    log.push_back("op done");
}

TEST_F(Routines, DestroyedOwnerDropsItsRoutinesAndAsyncOperationsAreAwaitable) {
    auto op = std::make_shared<AsyncOperation>();
    StartRoutine(host, WaitOp(op, log));
    op->Complete();
    Frame();
    EXPECT_EQ(log, std::vector<std::string>{"op done"});

    int count = 0;
    StartRoutine(host, Forever(count));
    // host dangles from here on; TearDown does not use it.
    DestroyImmediate(host->gameObject());
    Frame();
    EXPECT_EQ(count, 1);
    EXPECT_EQ(RoutineRunner::Count(), 0u);
}

}  // namespace

ENGINE_REGISTER(Host, engine::Behaviour) {}
