// The ready rules of WaitValue and its publication from a worker thread.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "game/timing/WaitValue.h"

namespace {

using game::WaitValue;

TEST(WaitValueTest, ValueAndErrorRules) {
    WaitValue<int> ready(7);
    EXPECT_FALSE(ready.IsPending());
    EXPECT_EQ(ready.Value(), 7);

    WaitValue<int> wait;
    EXPECT_TRUE(wait.IsPending());
    EXPECT_EQ(wait.Value(), 0);
    wait.SetError("");  // an empty text changes neither flag
    EXPECT_TRUE(wait.IsPending());
    EXPECT_FALSE(wait.isError());

    wait.SetError("file missing");
    EXPECT_FALSE(wait.IsPending());
    EXPECT_TRUE(wait.isError());
    EXPECT_EQ(wait.Error(), "file missing");

    wait.Reset();
    EXPECT_TRUE(wait.IsPending());
    EXPECT_FALSE(wait.isError());
    EXPECT_EQ(wait.Error(), "");

    wait.SetValue(3);
    EXPECT_FALSE(wait.IsPending());
    EXPECT_FALSE(wait.isError());
    EXPECT_EQ(wait.Current(), 3);
    wait.Reset();
    EXPECT_EQ(wait.Value(), 0);
    EXPECT_TRUE(wait.IsPending());
}

TEST(WaitValueTest, AWorkerThreadPublishesTheValueWithTheReadyFlag) {
    // Run under ThreadSanitizer this shows the flag orders the value; here it checks the value
    // seen after the flag is the whole value.
    for (int round = 0; round < 50; ++round) {
        auto wait = std::make_shared<WaitValue<std::string>>();
        std::thread worker([wait, round] { wait->SetValue(std::string(1000, 'a' + round % 26)); });
        while (wait->IsPending()) std::this_thread::yield();  // ends: the worker always sets it
        EXPECT_EQ(wait->Value(), std::string(1000, 'a' + round % 26));
        worker.join();
    }
}

}  // namespace
