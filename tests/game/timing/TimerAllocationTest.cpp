// A steady provider update allocates nothing: counts every operator new in this program while
// timers fire, wait and repeat (and while ended timers are swept out of the list).
#include <cstdlib>
#include <new>

#include "TimerFixture.h"
#include "tests/support/AllocationCounter.h"

namespace {

using game::ETimerProvider;
using timingtest::TimerTest;

TEST_F(TimerTest, SteadyUpdatesAllocateNothing) {
    engine::Time::fixedDeltaTime = 0.02f;
    long fires = 0;
    std::vector<std::shared_ptr<game::ITimer>> timers;
    const long atStart = testsupport::AllocationCount();
    for (int i = 0; i < 200; ++i) {
        timers.push_back(Timers().Forever(0.05f * (i % 7), [&fires] { ++fires; }));
        timers.push_back(Timers().Start(ETimerProvider::FixedUpdate, 0.1f, 0.03f, -1, [&fires] { ++fires; }));
        timers.push_back(Timers().Forever(ETimerProvider::LateUpdate, 10.0f, [&fires] { ++fires; }));
    }
    // The count sees allocations made inside the game library (starting a timer makes one).
    ASSERT_GT(testsupport::AllocationCount() - atStart, 600);
    Frame(0.016f);  // warm up

    const long before = testsupport::AllocationCount();
    for (int frame = 0; frame < 100; ++frame) {
        Frame(0.016f);
        Timers().LateUpdate();
        Timers().FixedUpdate();
    }
    EXPECT_EQ(testsupport::AllocationCount() - before, 0);
    EXPECT_GT(fires, 0);
}

TEST_F(TimerTest, EndingAndSweepingTimersAllocatesNothing) {
    std::vector<std::shared_ptr<game::ITimer>> timers;
    for (int i = 0; i < 100; ++i) timers.push_back(Timers().Once(0.1f * i, [] {}));
    const long before = testsupport::AllocationCount();
    for (int frame = 0; frame < 120; ++frame) Frame(0.1f);
    EXPECT_EQ(testsupport::AllocationCount() - before, 0);
    for (const auto& t : timers) EXPECT_FALSE(t->runing());
}

}  // namespace
