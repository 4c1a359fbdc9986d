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

// A mechanism that waits at every turn starts a new timer each time: once the first ones have
// ended, the next are made in their storage. A guarded timer skips its callbacks once its owner's
// check fails, at no cost either.
TEST_F(TimerTest, TimersStartedAtEveryTurnReuseTheStorageOfEndedOnes) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "freed timers go back to the heap under the address sanitizer";
#endif
    static bool ownerAlive = true;
    const game::TimerGuard guard{[](engine::ObjectId, std::uint64_t) { return ownerAlive; }, {}, 0};
    int fired = 0, ended = 0;
    auto startRound = [&] {
        for (int i = 0; i < 50; ++i)
            Timers().Start(
                ETimerProvider::Update, 0.05f, 0.0f, 1, [&fired] { ++fired; },
                [&ended](bool, game::ITimer*) { ++ended; }, guard);
    };
    startRound();
    for (int frame = 0; frame < 5; ++frame) Frame(0.016f);  // the first round ends and is swept
    ASSERT_EQ(fired, 50);

    const long before = testsupport::AllocationCount();
    for (int round = 0; round < 20; ++round) {
        startRound();
        for (int frame = 0; frame < 5; ++frame) Frame(0.016f);
    }
    EXPECT_EQ(testsupport::AllocationCount() - before, 0);
    EXPECT_EQ(fired, 21 * 50);

    ownerAlive = false;
    startRound();
    for (int frame = 0; frame < 5; ++frame) Frame(0.016f);
    EXPECT_EQ(fired, 21 * 50);
    EXPECT_EQ(ended, 21 * 50);
    ownerAlive = true;
}

}  // namespace
