// Worker-thread work handed back through a WaitValue.
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

#include "game/timing/TaskExtensions.h"

namespace {

using game::TaskExtensions;
using game::WaitValue;

// Polls as a routine would, once a "frame", for at most ten seconds.
template <class T>
bool WaitReady(const WaitValue<T>& wait) {
    // The limit turns a wait that never ends into a failed assertion in the caller instead of a
    // hung test run.
    for (int frame = 0; frame < 10000 && wait.IsPending(); ++frame)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Asked afresh, since the work may finish during the last sleep.
    return !wait.IsPending();
}

TEST(TaskExtensionsTest, WorkerResultBecomesTheValue) {
    auto wait = TaskExtensions::WaitTaskValue([] { return std::string("parsed"); });
    ASSERT_TRUE(WaitReady(*wait));
    EXPECT_FALSE(wait->isError());
    EXPECT_EQ(wait->Value(), "parsed");
}

TEST(TaskExtensionsTest, FailedWorkEndsTheWaitAsAnError) {
    // The explicit int is needed: a lambda that only throws would deduce void as its result type.
    auto wait = TaskExtensions::WaitTaskValue([]() -> int { throw std::runtime_error("bad json"); });
    ASSERT_TRUE(WaitReady(*wait));
    EXPECT_TRUE(wait->isError());
    EXPECT_EQ(wait->Error(), "bad json");

    // A failure without a message must still end the wait.
    auto silent = TaskExtensions::WaitTaskValue([]() -> int { throw std::runtime_error(""); });
    ASSERT_TRUE(WaitReady(*silent));
    EXPECT_TRUE(silent->isError());
    // The exception's text is empty, yet the error must carry some text of its own.
    EXPECT_FALSE(silent->Error().empty());
}

TEST(TaskExtensionsTest, WaitResultFollowsTheTaskWhetherDoneBeforeOrAfter) {
    auto done = std::make_shared<engine::Task<int>>();
    // Set before the wait exists, so WaitResult has to notice a task that is already finished.
    done->TrySetResult(5);
    auto atOnce = TaskExtensions::WaitResult(done);
    EXPECT_FALSE(atOnce->IsPending());
    EXPECT_EQ(atOnce->Value(), 5);

    auto later = std::make_shared<engine::Task<int>>();
    auto wait = TaskExtensions::WaitResult(later);
    EXPECT_TRUE(wait->IsPending());
    std::thread finisher([later] { later->TrySetResult(9); });
    // Joining guarantees the result is set before the check below, so the wait must have ended
    // without any polling.
    finisher.join();
    ASSERT_FALSE(wait->IsPending());
    EXPECT_EQ(wait->Value(), 9);

    // A null task gives an error at once, not a wait that stays pending.
    auto missing = TaskExtensions::WaitResult(std::shared_ptr<engine::Task<int>>());
    EXPECT_TRUE(missing->isError());
}

}  // namespace
