// On the virtual clock a stage must start on the same frame however fast the worker threads are:
// the frame play starts on sets the phase of the fixed steps against recorded input, so a replay
// that passes on an idle machine would fail on a busy one.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "engine/core/Tasks.h"
#include "game/frame/GameBoot.h"
#include "game/stage/StageManager.h"
#include "tests/support/GameFixture.h"

using namespace game;

namespace {

class EntryTimingTest : public testsupport::GameFixture {
protected:
    // Frames from the direct start of stage 1 to the state `until`; with `busyWorkers`, every
    // worker is kept busy for a while first, so the loads queue behind them.
    int FramesUntil(StageState until, bool busyWorkers) {
        std::vector<std::shared_ptr<engine::Task<int>>> busy;
        if (busyWorkers)
            for (unsigned i = 0; i < 2 * std::thread::hardware_concurrency() + 2; ++i)
                busy.push_back(engine::RunTask([] {
                    std::this_thread::sleep_for(std::chrono::milliseconds(30));
                    return 0;
                }));
        EXPECT_TRUE(GameBoot::StartStage({.stageId = 1, .directPlay = true}));
        for (int frame = 1; frame <= 600; ++frame) {
            RunFrames(1);
            if (StageManager::inst().state() == until) return frame;
        }
        return -1;
    }
};

TEST_F(EntryTimingTest, TheStageEntersOnTheSameFrameWithIdleAndWithBusyWorkers) {
    int idle = FramesUntil(StageState::Playing, false);
    ASSERT_GT(idle, 0);
    TearDown();
    SetUp();
    int busy = FramesUntil(StageState::Playing, true);
    EXPECT_EQ(busy, idle);
}

}  // namespace
