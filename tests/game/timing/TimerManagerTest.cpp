// Expiry arithmetic, ordering inside an update, stopping, pausing and the Defer family.
#include <ostream>
#include <string>
#include <vector>

#include "TimerFixture.h"
#include "engine/core/Log.h"
#include "game/timing/ListTimerProvider.h"

using game::ETimerProvider;
using game::ITimer;
using timingtest::TimerTest;

namespace {

struct ExpiryCase {
    const char* name;
    float delay, interval;
    int loopCount;
    std::vector<float> steps;
    std::vector<int> firesPerUpdate;  // expected calls of the loop action in each update
};

// Printed by its name, so test listings stay readable.
void PrintTo(const ExpiryCase& c, std::ostream* os) {
    *os << c.name;
}

class TimerExpiryTest : public TimerTest, public ::testing::WithParamInterface<ExpiryCase> {};

TEST_P(TimerExpiryTest, FiresInTheExpectedUpdates) {
    const ExpiryCase& c = GetParam();
    int fires = 0;
    auto timer = Timers().Start(ETimerProvider::Update, c.delay, c.interval, c.loopCount, [&] { ++fires; });
    std::vector<int> perUpdate;
    for (float step : c.steps) {
        const int before = fires;
        Frame(step);
        perUpdate.push_back(fires - before);
    }
    EXPECT_EQ(perUpdate, c.firesPerUpdate);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TimerExpiryTest,
    ::testing::Values(
        // Reaching the needed time fires (greater or equal).
        ExpiryCase{"QuarterSteps",
                   0.5f,
                   0.5f,
                   3,
                   {0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f},
                   {0, 1, 0, 1, 0, 1, 0, 0}},
        // 1.25 ≥ 0.5, carry 0.75 > 0.5 fires again, carry 0.25.
        ExpiryCase{"LongStepFiresTwice", 0.5f, 0.5f, -1, {1.25f, 0.25f, 0.25f}, {2, 1, 0}},
        // Carry equal to the interval does not repeat within the update.
        ExpiryCase{"EqualityDoesNotRepeat", 0.5f, 0.5f, -1, {1.0f, 1.0f, 1.0f}, {1, 2, 2}},
        // A long step stops at the loop count.
        ExpiryCase{"LoopCountCapsRepeats", 0.5f, 0.5f, 2, {5.0f, 5.0f}, {2, 0}},
        // The excess over the delay carries into the first interval.
        ExpiryCase{"DelayThenInterval", 1.0f, 0.25f, -1, {0.5f, 1.0f, 0.25f, 0.5f}, {0, 2, 1, 2}},
        // Negative delay counts as 0; a non-positive interval fires once per update, no carry.
        ExpiryCase{"NegativeDelayAndInterval", -1.0f, -1.0f, 3, {1.0f, 10.0f, 0.0f, 1.0f}, {1, 1, 1, 0}},
        ExpiryCase{"ZeroIntervalEveryUpdate", 0.0f, 0.0f, -1, {0.0f, 0.5f, 3.0f}, {1, 1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TimerTest, CompletedRunsOnceRightAfterTheLastExpiryWithTheTimerEnded) {
    std::vector<std::string> events;
    ITimer* completedWith = nullptr;
    bool runingInCompleted = true;
    auto timer = Timers().Start(
        ETimerProvider::Update, 0.5f, 0.5f, 3, [&] { events.push_back("cb"); },
        [&](bool interrupted, ITimer* t) {
            events.push_back(interrupted ? "done(true)" : "done(false)");
            completedWith = t;
            runingInCompleted = t->runing();
        });
    for (int i = 0; i < 6; ++i) Frame(0.25f);
    EXPECT_EQ(events, (std::vector<std::string>{"cb", "cb", "cb", "done(false)"}));
    EXPECT_EQ(completedWith, timer.get());
    EXPECT_FALSE(runingInCompleted);
    timer->Stop();  // harmless on an ended timer
    Frame(0.25f);
    EXPECT_EQ(events.size(), 4u);
    EXPECT_FALSE(timer->runing());
}

TEST_F(TimerTest, OnceWithZeroDelayFiresInTheFirstUpdateEvenWhenTimeIsStopped) {
    engine::Time::timeScale = 0.0f;
    int fires = 0;
    auto timer = Timers().Once(0.0f, [&] { ++fires; });
    EXPECT_EQ(fires, 0);
    Frame(0.0f);
    EXPECT_EQ(fires, 1);
    EXPECT_FALSE(timer->runing());
    // A timer with a real delay gains nothing while the scaled step is 0.
    auto later = Timers().Once(0.1f, [&] { ++fires; });
    for (int i = 0; i < 5; ++i) Frame(0.0f);
    EXPECT_EQ(fires, 1);
    EXPECT_TRUE(later->runing());
}

TEST_F(TimerTest, LoopCountZeroIsNeverAddedAndNeverCalls) {
    int calls = 0;
    auto timer = Timers().Start(
        0.0f, 0.0f, 0, [&] { ++calls; }, [&](bool, ITimer*) { ++calls; });
    EXPECT_FALSE(timer->runing());
    auto& list = static_cast<game::ListTimerProvider&>(Timers().updateProvider());
    EXPECT_TRUE(list.Timers().empty());
    Frame(1.0f);
    timer->Stop();
    EXPECT_EQ(calls, 0);
}

TEST_F(TimerTest, StopFromOwnCallbackCompletesOnceAsInterrupted) {
    std::vector<bool> completions;
    int fires = 0;
    std::shared_ptr<ITimer> timer;
    timer = Timers().Start(
        ETimerProvider::Update, 0.5f, 0.5f, 1,  // its last expiry: the stop must win over running out
        [&] {
            ++fires;
            timer->Stop();
        },
        [&](bool interrupted, ITimer*) { completions.push_back(interrupted); });
    Frame(5.0f);
    Frame(5.0f);
    EXPECT_EQ(fires, 1);
    EXPECT_EQ(completions, std::vector<bool>{true});

    // The same for an endless timer in the middle of a multi-expiry update.
    completions.clear();
    fires = 0;
    timer = Timers().Forever(
        0.5f,
        [&] {
            if (++fires == 2) timer->Stop();
        },
        [&](bool interrupted, ITimer*) { completions.push_back(interrupted); });
    Frame(5.0f);
    Frame(5.0f);
    EXPECT_EQ(fires, 2);
    EXPECT_EQ(completions, std::vector<bool>{true});
}

TEST_F(TimerTest, TimersRunInOrderAndAStoppedLaterTimerIsSkipped) {
    std::vector<std::string> order;
    std::shared_ptr<ITimer> third;
    bool thirdInterrupted = false;
    auto first = Timers().Forever([&] { order.push_back("first"); });
    auto second = Timers().Forever([&] {
        order.push_back("second");
        third->Stop();
    });
    third = Timers().Forever([&] { order.push_back("third"); },
                             [&](bool interrupted, ITimer*) { thirdInterrupted = interrupted; });
    auto fourth = Timers().Forever([&] { order.push_back("fourth"); });
    Frame(0.1f);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "fourth"}));
    EXPECT_TRUE(thirdInterrupted);
    // The sweep took the stopped timer out and kept the others in order.
    auto& list = static_cast<game::ListTimerProvider&>(Timers().updateProvider());
    EXPECT_EQ(list.Timers(), (std::vector<std::shared_ptr<ITimer>>{first, second, fourth}));
}

TEST_F(TimerTest, TimerStartedInsideACallbackFirstRunsInTheNextUpdate) {
    std::vector<std::string> order;
    auto starter = Timers().Once(0.0f, [&] {
        order.push_back("starter");
        Timers().Once(0.0f, [&] { order.push_back("started"); });
    });
    Frame(0.1f);
    EXPECT_EQ(order, std::vector<std::string>{"starter"});
    Frame(0.1f);
    EXPECT_EQ(order, (std::vector<std::string>{"starter", "started"}));
}

TEST_F(TimerTest, ManyTimersStartedInsideCallbacksSurviveTheListGrowing) {
    // Each callback appends many timers, so the list moves while the update walks it.
    int fired = 0;
    std::vector<std::shared_ptr<ITimer>> keep;
    for (int i = 0; i < 4; ++i)
        keep.push_back(Timers().Once(0.0f, [&] {
            for (int j = 0; j < 50; ++j) Timers().Once(0.0f, [&] { ++fired; });
        }));
    Frame(0.1f);
    EXPECT_EQ(fired, 0);
    Frame(0.1f);
    EXPECT_EQ(fired, 200);
}

TEST_F(TimerTest, PauseHoldsGatheredTimeAndPausingInsideTheCallbackWaitsForTheNextUpdate) {
    int fires = 0;
    auto timer = Timers().Forever(1.0f, [&] { ++fires; });
    Frame(0.75f);
    timer->Pause();
    Frame(5.0f);
    EXPECT_EQ(fires, 0);
    EXPECT_TRUE(timer->runing());
    timer->Resume();
    Frame(0.25f);  // 0.75 kept + 0.25 reaches 1.0
    EXPECT_EQ(fires, 1);

    int selfPausing = 0;
    std::shared_ptr<ITimer> pausing;
    pausing = Timers().Forever(0.5f, [&] {
        ++selfPausing;
        pausing->Pause();
    });
    Frame(1.25f);  // both expiries of this update still happen
    EXPECT_EQ(selfPausing, 2);
    Frame(1.25f);
    EXPECT_EQ(selfPausing, 2);
    pausing->Stop();  // a paused timer can be stopped
    EXPECT_FALSE(pausing->runing());
}

TEST_F(TimerTest, EachProviderRunsOnItsOwnUpdateAndStep) {
    engine::Time::fixedDeltaTime = 0.5f;
    int frame = 0, late = 0, fixed = 0;
    auto a = Timers().Forever(ETimerProvider::Update, 1.0f, [&] { ++frame; });
    auto b = Timers().Forever(ETimerProvider::LateUpdate, 1.0f, [&] { ++late; });
    auto c = Timers().Forever(ETimerProvider::FixedUpdate, 1.0f, [&] { ++fixed; });
    engine::Time::deltaTime = 1.0f;
    Timers().Update();
    EXPECT_EQ((std::vector<int>{frame, late, fixed}), (std::vector<int>{1, 0, 0}));
    Timers().LateUpdate();
    EXPECT_EQ((std::vector<int>{frame, late, fixed}), (std::vector<int>{1, 1, 0}));
    Timers().FixedUpdate();  // the fixed provider steps by fixedDeltaTime, not deltaTime
    EXPECT_EQ(fixed, 0);
    Timers().FixedUpdate();
    EXPECT_EQ(fixed, 1);

    // Forever without an interval fires once in every physics step.
    int everyStep = 0;
    auto d = Timers().Forever(ETimerProvider::FixedUpdate, [&] { ++everyStep; });
    for (int i = 0; i < 5; ++i) Timers().FixedUpdate();
    EXPECT_EQ(everyStep, 5);
    d->Stop();
    Timers().FixedUpdate();
    EXPECT_EQ(everyStep, 5);
}

TEST_F(TimerTest, OnceDeferBecomesReadyWithFalseAfterItsTime) {
    auto wait = Timers().OnceDefer(1.0f);
    Frame(0.5f);
    EXPECT_TRUE(wait->IsPending());
    Frame(0.5f);
    ASSERT_FALSE(wait->IsPending());
    EXPECT_FALSE(wait->Value());
}

TEST_F(TimerTest, OnceDeferIsReadyWithTrueAtOnceWhenItsTimerIsStopped) {
    std::shared_ptr<ITimer> timer;
    auto wait = Timers().OnceDefer(ETimerProvider::LateUpdate, 1.0f, timer);
    ASSERT_TRUE(timer);
    EXPECT_TRUE(timer->runing());
    timer->Stop();
    ASSERT_FALSE(wait->IsPending());
    EXPECT_TRUE(wait->Value());
}

TEST_F(TimerTest, StartDeferRunsItsCallbackAndEndsWithFalse) {
    int fires = 0;
    auto wait = Timers().StartDefer(0.5f, 2, [&] { ++fires; });
    Frame(0.5f);
    EXPECT_TRUE(wait->IsPending());
    Frame(0.5f);
    EXPECT_EQ(fires, 2);
    ASSERT_FALSE(wait->IsPending());
    EXPECT_FALSE(wait->Value());
}

TEST_F(TimerTest, OverloadsRouteToTheirProviderAndTiming) {
    engine::Time::fixedDeltaTime = 0.25f;
    int fixedFires = 0, frameFires = 0;
    // Start(classify, interval, loopCount): the first expiry after one interval.
    auto a = Timers().Start(ETimerProvider::FixedUpdate, 0.5f, 2, [&] { ++fixedFires; });
    // Start(delay, interval, loopCount) on the frame provider; the time past the delay carries on.
    auto b = Timers().Start(0.0f, 1.0f, 2, [&] { ++frameFires; });
    Timers().FixedUpdate();
    EXPECT_EQ(fixedFires, 0);
    Timers().FixedUpdate();
    EXPECT_EQ(fixedFires, 1);
    Frame(0.5f);
    EXPECT_EQ(frameFires, 1);
    Frame(0.25f);
    EXPECT_EQ(frameFires, 1);
    Frame(0.25f);
    EXPECT_EQ(frameFires, 2);
    EXPECT_FALSE(b->runing());
    // Once(classify, delay) runs on that provider only.
    int lateFires = 0;
    auto c = Timers().Once(ETimerProvider::LateUpdate, 0.0f, [&] { ++lateFires; });
    Frame(1.0f);
    EXPECT_EQ(lateFires, 0);
    Timers().LateUpdate();
    EXPECT_EQ(lateFires, 1);
}

TEST_F(TimerTest, AHandleKeptAcrossTeardownReadsEndedAndStopsHarmlessly) {
    int calls = 0;
    auto timer = Timers().Forever(
        1.0f, [&] { ++calls; }, [&](bool, ITimer*) { ++calls; });
    game::SingletonRegistry::DestroyAll();
    EXPECT_FALSE(timer->runing());
    timer->Stop();
    Frame(5.0f);  // a fresh service: the old timer is not on it
    EXPECT_EQ(calls, 0);
}

}  // namespace

namespace {

TEST_F(TimerTest, MisuseIsLoggedInsteadOfCrashing) {
    engine::LogCapture capture;
    // No callback: an error line; the timer still runs out and completes as asked.
    bool completed = false;
    auto silent = Timers().Once(0.0f, nullptr, [&](bool interrupted, ITimer*) { completed = !interrupted; });
    Frame(0.1f);
    EXPECT_TRUE(completed);
    // A provider index out of range: an error line and an ended timer.
    int fires = 0;
    auto nowhere = Timers().Forever(static_cast<ETimerProvider>(7), [&] { ++fires; });
    EXPECT_FALSE(nowhere->runing());
    Frame(0.1f);
    Timers().LateUpdate();
    Timers().FixedUpdate();
    EXPECT_EQ(fires, 0);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 2u);
}

}  // namespace
