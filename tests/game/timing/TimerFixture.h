// Shared fixture of the timer tests: fresh services and engine clocks for every test.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "game/core/SingletonRegistry.h"
#include "game/timing/TimerManager.h"

namespace timingtest {

class TimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::SingletonRegistry::DestroyAll();
        engine::Time::ResetAll();
    }
    void TearDown() override {
        game::SingletonRegistry::DestroyAll();
        engine::Time::ResetAll();
    }

    static game::TimerManager& Timers() { return game::TimerManager::inst(); }

    // One frame update of `step` scaled seconds.
    static void Frame(float step) {
        engine::Time::deltaTime = step;
        Timers().Update();
    }
};

}  // namespace timingtest
