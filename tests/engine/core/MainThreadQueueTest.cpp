/*
 * Exercises a static queue that takes callbacks from several threads through Post and runs them on
 * the thread that calls Drain. The tests cover the order kept for each posting thread, posting
 * from inside a callback, a callback that throws, and a task continuation that hands its result to
 * the draining thread. The queue is shared by the whole process, so the fixture empties it around
 * each test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Tasks.h"

namespace engine {
namespace {

class MainThreadQueueTest : public testing::Test {
protected:
    // The callbacks capture test locals by reference, so one left over from an earlier test would
    // write to dead stack memory when drained here.
    MainThreadQueueTest() { MainThreadQueue::Clear(); }
    ~MainThreadQueueTest() override { MainThreadQueue::Clear(); }
};

TEST_F(MainThreadQueueTest, RunsPostsFromManyThreadsKeepingEachThreadsOrder) {
    constexpr int kThreads = 4, kEach = 2000;
    // No lock is needed: the callbacks that fill these vectors run inside Drain on this thread,
    // not on the threads that post them.
    std::vector<std::vector<int>> seen(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) MainThreadQueue::Post([&seen, t, i] { seen[t].push_back(i); });
        });
    }
    // Drain while they post, as the main loop would.
    std::size_t ran = 0;
    // 4 * 2000 = 8000 callbacks are expected. The frame limit makes a lost post end in a wrong
    // count instead of an endless loop.
    for (int frame = 0; frame < 100000 && ran < std::size_t(kThreads * kEach); ++frame) {
        ran += MainThreadQueue::Drain();
        if (frame > 50) std::this_thread::yield();
    }
    for (auto& th : threads) th.join();
    // The loop may hit its frame limit while threads still post. After the joins nothing more can
    // arrive, so this drain takes the remainder.
    ran += MainThreadQueue::Drain();
    EXPECT_EQ(ran, std::size_t(kThreads * kEach));
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), std::size_t(kEach));
        for (int i = 0; i < kEach; ++i) ASSERT_EQ(seen[t][i], i);
    }
}

TEST_F(MainThreadQueueTest, WhatADrainPostsRunsNextDrain) {
    std::vector<int> order;
    MainThreadQueue::Post([&] {
        order.push_back(1);
        MainThreadQueue::Post([&] { order.push_back(3); });
    });
    MainThreadQueue::Post([&] { order.push_back(2); });
    // The callback posted from inside is left out of this count, so one that keeps re-posting
    // itself cannot hold a drain forever.
    EXPECT_EQ(MainThreadQueue::Drain(), 2u);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(MainThreadQueue::PendingCount(), 1u);
    EXPECT_EQ(MainThreadQueue::Drain(), 1u);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(MainThreadQueue::Drain(), 0u);
}

TEST_F(MainThreadQueueTest, AThrowingCallbackIsLoggedAndTheRestRun) {
    bool after = false;
    MainThreadQueue::Post([] { throw std::runtime_error("callback failed"); });
    MainThreadQueue::Post([&] { after = true; });
    LogCapture log;
    // The count includes the callback that threw.
    EXPECT_EQ(MainThreadQueue::Drain(), 2u);
    EXPECT_TRUE(after);
    EXPECT_EQ(log.Count(LogLevel::Error, "callback failed"), 1u);
}

TEST_F(MainThreadQueueTest, ATaskHandsItsResultBackToTheMainThread) {
    auto mainThread = std::this_thread::get_id();
    int result = 0;
    std::thread::id ranOn;
    RunTask([] { return 21 * 2; })->ContinueWith([&](Task<int>& t) {
        int value = t.Result();
        // value is captured by copy because this local is gone by the time a drain runs the
        // callback.
        MainThreadQueue::Post([&, value] {
            result = value;
            ranOn = std::this_thread::get_id();
        });
    });
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // result doubles as the done flag, which works because the value sent is 42 and not 0.
    while (result == 0 && std::chrono::steady_clock::now() < deadline) {
        MainThreadQueue::Drain();  // one frame
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(result, 42);
    EXPECT_EQ(ranOn, mainThread);
}

}  // namespace
}  // namespace engine
