// The frame pacer's schedule, on a clock the test moves by hand.
#include "engine/app/FramePacer.h"

#include <gtest/gtest.h>

using engine::FramePacer;
using namespace std::chrono_literals;

TEST(FramePacerTest, FastFramesWaitOutTheirPeriodAndALateOneStartsAfresh) {
    FramePacer pacer(50);  // 20 ms a frame
    FramePacer::Clock::time_point t{};
    EXPECT_EQ(pacer.WaitAfterFrame(t), 0ms);  // the first frame sets the schedule
    t += 5ms;
    EXPECT_EQ(pacer.WaitAfterFrame(t), 15ms);
    t += 15ms + 8ms;  // the next frame took 8 ms
    EXPECT_EQ(pacer.WaitAfterFrame(t), 12ms);
    t += 12ms + 70ms;  // a stall of several periods
    EXPECT_EQ(pacer.WaitAfterFrame(t), 0ms);
    t += 4ms;  // no burst: the next frame waits its whole period again
    EXPECT_EQ(pacer.WaitAfterFrame(t), 16ms);
}

TEST(FramePacerTest, NoRateMeansNoWait) {
    for (int rate : {0, -5}) {
        FramePacer pacer(rate);
        FramePacer::Clock::time_point t{};
        for (int i = 0; i < 3; ++i, t += 1ms) EXPECT_EQ(pacer.WaitAfterFrame(t), 0ms);
        EXPECT_EQ(pacer.rate(), 0);
    }
}
