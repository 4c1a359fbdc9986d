/*
 * Tests background work: RunTask hands a callable to a small pool of worker threads and returns a
 * shared Task, which ends with a result, a fault text or a cancellation and then runs its
 * continuations. DelayTask returns a Task that a timer finishes instead. Gate holds a worker at a
 * known point, so a test can act while the task is surely unfinished. WaitFor with a limit turns a
 * stuck task into a failed check.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Tasks.h"

namespace engine {
namespace {

constexpr double kLimit = 10.0;  // seconds; a bound for waits that normally take microseconds

// A gate a worker waits on, so a test controls when its task finishes.
class Gate {
public:
    // The flag changes under the lock, so a waiter cannot read it as closed and then sleep through
    // the notification. A gate is never closed again, and later waiters pass at once.
    void Open() {
        std::lock_guard lock(_mutex);
        _open = true;
        _cv.notify_all();
    }
    bool WaitOpen() {
        std::unique_lock lock(_mutex);
        // The predicate handles spurious wake-ups and a gate opened before the wait began. False
        // means the limit ran out.
        return _cv.wait_for(lock, std::chrono::duration<double>(kLimit), [&] { return _open; });
    }

private:
    std::mutex _mutex;
    std::condition_variable _cv;
    bool _open = false;
};

TEST(Tasks, RunsOnAWorkerAndGivesItsResult) {
    auto mainThread = std::this_thread::get_id();
    auto task = RunTask([&] { return std::this_thread::get_id() != mainThread ? 42 : -1; });
    ASSERT_TRUE(task->WaitFor(kLimit));
    EXPECT_TRUE(task->IsDone());
    EXPECT_FALSE(task->IsFaulted());
    EXPECT_EQ(task->Result(), 42);
    EXPECT_EQ(task->Error(), "");

    std::atomic<bool> ran{false};
    auto voidTask = RunTask([&] { ran = true; });
    voidTask->Wait();
    EXPECT_TRUE(ran);
    EXPECT_FALSE(voidTask->IsFaulted());

    // The unique_ptr makes this lambda impossible to copy, so the callable has to be moved all the
    // way to the worker.
    auto moveOnly = RunTask([p = std::make_unique<std::string>("moved")] { return *p; });
    ASSERT_TRUE(moveOnly->WaitFor(kLimit));
    EXPECT_EQ(moveOnly->Result(), "moved");
}

TEST(Tasks, AnExceptionFaultsTheTaskWithItsText) {
    auto task = RunTask([]() -> int { throw std::runtime_error("disk on fire"); });
    ASSERT_TRUE(task->WaitFor(kLimit));
    EXPECT_TRUE(task->IsFaulted());
    EXPECT_FALSE(task->IsCanceled());
    EXPECT_EQ(task->Error(), "disk on fire");
    // There is no value to return after a fault. Result throws its own logic_error and does not
    // rethrow the work's runtime_error.
    EXPECT_THROW(task->Result(), std::logic_error);

    auto odd = RunTask([] { throw 7; });
    ASSERT_TRUE(odd->WaitFor(kLimit));
    EXPECT_TRUE(odd->IsFaulted());
    // A thrown int is no std::exception and has no what(), so a fixed text stands in.
    EXPECT_EQ(odd->Error(), "unknown exception");
}

TEST(Tasks, ResultBeforeDoneIsRefused) {
    Gate gate;
    auto task = RunTask([&] {
        gate.WaitOpen();
        return 1;
    });
    // The worker is held at the gate or has not started yet; either way the task cannot be done
    // here.
    EXPECT_FALSE(task->IsDone());
    EXPECT_THROW(task->Result(), std::logic_error);
    gate.Open();
    ASSERT_TRUE(task->WaitFor(kLimit));
    EXPECT_EQ(task->Result(), 1);
}

TEST(Tasks, ContinuationOnAPendingTaskRunsOnceOnTheFinishingThread) {
    Gate gate;
    std::thread::id worker;
    auto task = RunTask([&] {
        worker = std::this_thread::get_id();
        // Keeps the task pending until both continuations are attached. On a finished task they
        // would run on the calling thread instead.
        gate.WaitOpen();
        return 5;
    });
    std::atomic<int> calls{0};
    std::thread::id continuedOn;
    std::vector<int> order;
    std::mutex orderMutex;
    task->ContinueWith([&](Task<int>& t) {
        continuedOn = std::this_thread::get_id();
        std::lock_guard lock(orderMutex);
        order.push_back(t.Result());
        // The atomic count goes up last, so once the test sees 2, the plain variables written
        // before it can be read.
        ++calls;
    });
    task->ContinueWith([&](Task<int>&) {
        std::lock_guard lock(orderMutex);
        order.push_back(6);
        ++calls;
    });
    EXPECT_EQ(calls, 0);
    gate.Open();
    ASSERT_TRUE(task->WaitFor(kLimit));
    // Wait() returns once the result is set; the continuations follow on the worker.
    for (int i = 0; i < 10000 && calls < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(continuedOn, worker);
    // Continuations run in the order they were attached.
    EXPECT_EQ(order, (std::vector<int>{5, 6}));
}

TEST(Tasks, ContinuationOnADoneTaskRunsAtOnceOnTheCaller) {
    auto task = RunTask([] { return std::string("done"); });
    ASSERT_TRUE(task->WaitFor(kLimit));
    std::thread::id ranOn;
    std::string seen;
    task->ContinueWith([&](Task<std::string>& t) {
        ranOn = std::this_thread::get_id();
        seen = t.Result();
    });
    // No waiting is needed, because ContinueWith returns after the callback has run.
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_EQ(seen, "done");

    auto faulted = RunTask([] { throw std::runtime_error("no"); });
    faulted->Wait();
    std::string error;
    faulted->ContinueWith([&](Task<void>& t) { error = t.IsFaulted() ? t.Error() : "?"; });
    EXPECT_EQ(error, "no");
}

TEST(Tasks, AThrowingContinuationIsLoggedAndTheNextStillRuns) {
    // A Task can also be completed by hand. Without a worker everything here runs on this thread,
    // so plain variables are enough.
    auto task = std::make_shared<Task<int>>();
    bool second = false;
    task->ContinueWith([](Task<int>&) { throw std::runtime_error("bad continuation"); });
    task->ContinueWith([&](Task<int>&) { second = true; });
    LogCapture log;
    // Both continuations run inside this call, before it returns.
    EXPECT_TRUE(task->TrySetResult(3));
    EXPECT_FALSE(task->TrySetResult(4));  // the first result stands
    EXPECT_FALSE(task->TrySetFault("too late"));
    EXPECT_EQ(task->Result(), 3);
    EXPECT_TRUE(second);
    EXPECT_EQ(log.Count(LogLevel::Error, "bad continuation"), 1u);
}

TEST(Tasks, CancellationIsCooperative) {
    Gate started;
    auto task = RunTask([&](CancelToken token) {
        started.Open();
        // 100000 sleeps of at least 100 microseconds take 10 seconds or more, as long as kLimit,
        // so ending in time depends on the token.
        for (int i = 0; i < 100000; ++i) {
            token.ThrowIfCancellationRequested();
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        return 0;
    });
    // Makes sure the work is running, so that Cancel has to stop it from inside.
    ASSERT_TRUE(started.WaitOpen());
    task->Cancel();
    ASSERT_TRUE(task->WaitFor(kLimit));
    EXPECT_TRUE(task->IsCanceled());
    // A canceled task counts as faulted too, so callers that treat the two differently must ask
    // IsCanceled.
    EXPECT_TRUE(task->IsFaulted());
    EXPECT_EQ(task->Error(), "the task was canceled");

    // Work that only polls the flag decides for itself what to answer.
    Gate go;
    auto polite = RunTask([&](CancelToken token) {
        go.WaitOpen();
        return token.IsCancellationRequested() ? std::string("stopped early") : std::string("ran");
    });
    // Canceling before the gate opens guarantees that the flag is set when the work reads it. The
    // work then returns normally, which makes this a result and not a cancellation.
    polite->Cancel();
    go.Open();
    ASSERT_TRUE(polite->WaitFor(kLimit));
    EXPECT_FALSE(polite->IsFaulted());
    EXPECT_EQ(polite->Result(), "stopped early");
    EXPECT_FALSE(CancelToken().IsCancellationRequested());
}

TEST(Tasks, ManyTasksAllCompleteOnAFewThreads) {
    std::mutex mutex;
    std::set<std::thread::id> threads;
    std::vector<std::shared_ptr<Task<int>>> tasks;
    for (int i = 0; i < 200; ++i) {
        tasks.push_back(RunTask([&, i] {
            std::lock_guard lock(mutex);
            threads.insert(std::this_thread::get_id());
            return i * i;
        }));
    }
    long sum = 0;
    for (auto& t : tasks) {
        ASSERT_TRUE(t->WaitFor(kLimit));
        sum += t->Result();
    }
    // The sum of the squares from 0 to 199 is n(n+1)(2n+1)/6 with n = 199, which gives 2646700.
    EXPECT_EQ(sum, 199L * 200 * 399 / 6);
    // Fewer threads are fine, since one quick worker may take much of the queue.
    EXPECT_LE(threads.size(), 4u);
    EXPECT_EQ(threads.count(std::this_thread::get_id()), 0u);
}

TEST(Tasks, DelaysCompleteInDeadlineOrderAfterTheirTime) {
    using Clock = std::chrono::steady_clock;
    auto start = Clock::now();
    std::mutex mutex;
    std::vector<int> order;
    // The longer delay starts first, so finishing in start order would give 2, 1 and fail.
    auto later = DelayTask(0.06);
    auto sooner = DelayTask(0.02);
    later->ContinueWith([&](Task<void>&) {
        std::lock_guard lock(mutex);
        order.push_back(2);
    });
    sooner->ContinueWith([&](Task<void>&) {
        std::lock_guard lock(mutex);
        order.push_back(1);
    });
    ASSERT_TRUE(later->WaitFor(kLimit));
    ASSERT_TRUE(sooner->WaitFor(kLimit));
    // Checks the lower bound alone, because a busy machine may wake the timer late.
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(60));
    EXPECT_FALSE(later->IsFaulted());
    for (int i = 0; i < 10000; ++i) {  // the continuation follows the wake-up on the timer thread
        {
            std::lock_guard lock(mutex);
            // The inner block gives up the lock before the sleep, so the continuations can get in
            // to append.
            if (order.size() == 2) break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::lock_guard lock(mutex);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(Tasks, ZeroDelayIsDoneAtOnceAndACanceledDelayEndsAtOnce) {
    EXPECT_TRUE(DelayTask(0)->IsDone());
    EXPECT_TRUE(DelayTask(-1)->IsDone());
    // NaN compares false with every number, so a plain test for seconds <= 0 would let it through.
    EXPECT_TRUE(DelayTask(std::nan(""))->IsDone());

    auto longDelay = DelayTask(1000.0);
    EXPECT_FALSE(longDelay->IsDone());
    // A delay has no running code that must notice the request, so Cancel finishes it before
    // returning.
    longDelay->Cancel();
    EXPECT_TRUE(longDelay->IsDone());
    EXPECT_TRUE(longDelay->IsCanceled());

    auto huge = DelayTask(1e300);  // must not overflow the clock
    EXPECT_FALSE(huge->IsDone());
    huge->Cancel();
    EXPECT_TRUE(huge->IsCanceled());
}

// In a child process: work that polls its token, work still queued and a long delay are all
// pending when the program exits. Exit must not hang: running work sees the token canceled,
// queued work faults and the delay ends canceled.
[[noreturn]] void ExitWithWorkPending() {
    // The death test matches its pattern against the child's stderr, so the outcomes are printed
    // there.
    auto report = [](const char* what, auto& t) {
        std::fprintf(stderr, "%s: %s\n", what, t.IsFaulted() ? t.Error().c_str() : "finished");
    };
    Gate allBusy;
    std::atomic<int> busy{0};
    for (int i = 0; i < 8; ++i) {  // more than the pool's threads, so some wait in the queue
        RunTask([&busy, &allBusy](CancelToken token) {
            // Opens when the second job starts. The first is still looping then, so two workers
            // are busy at once.
            if (++busy == 2) allBusy.Open();
            auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (std::chrono::steady_clock::now() < until) {
                token.ThrowIfCancellationRequested();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        })->ContinueWith([&](Task<void>& t) { report("worker", t); });
    }
    DelayTask(1000)->ContinueWith([&](Task<void>& t) { report("delay", t); });
    allBusy.WaitOpen();
    // std::exit does not unwind this stack, so the locals that the jobs capture by reference stay
    // alive while the pool shuts down.
    std::exit(0);
}

TEST(TasksDeathTest, ExitWithWorkPendingDoesNotHang) {
    // This style starts the test program afresh for the child. A bare fork copies just the calling
    // thread and would leave any existing pool without its workers.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Running and queued jobs may report in either order and with other lines between them, so the
    // pattern accepts both orders and any text in the middle.
    EXPECT_EXIT(ExitWithWorkPending(), testing::ExitedWithCode(0),
                "worker: the task was canceled(.|\n)*worker: the worker pool has shut down|"
                "worker: the worker pool has shut down(.|\n)*worker: the task was canceled");
    EXPECT_EXIT(ExitWithWorkPending(), testing::ExitedWithCode(0), "delay: the task was canceled");
}

}  // namespace
}  // namespace engine
