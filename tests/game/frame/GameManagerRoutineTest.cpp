#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "game/frame/GameManager.h"
#include "game/frame/Launch.h"
#include "game/timing/TimerManager.h"
#include "tests/support/GameFixture.h"

using namespace game;

namespace {

class GameManagerRoutine : public testsupport::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        auto* o = engine::GameObject::Create("Launch");
        o->SetActive(false);
        o->AddComponent<Launch>()->isMainScene = true;
        o->SetActive(true);
        RunFrames(1);  // Start: the game manager starts its services
    }
};

engine::Routine WaitOnTimer(std::shared_ptr<WaitValue<bool>> wait, bool& interrupted, bool& done) {
    co_await wait;
    interrupted = wait->Value();
    done = true;
}

// A routine on the entry component waits on a one-shot timer driven by the entry component's
// frame updates: the two halves of the frame wiring meet here.
TEST_F(GameManagerRoutine, RoutineWaitsOnAOneShotTimerOfGameTime) {
    bool interrupted = true, done = false;
    GameManager::inst().StartRoutine(WaitOnTimer(TimerManager::inst().OnceDefer(1.0f), interrupted, done));
    RunSeconds(0.9f);
    EXPECT_FALSE(done);
    RunSeconds(0.2f);
    EXPECT_TRUE(done);
    EXPECT_FALSE(interrupted);
}

TEST_F(GameManagerRoutine, StoppingTheTimerEndsTheWaitAsInterrupted) {
    bool interrupted = false, done = false;
    std::shared_ptr<ITimer> timer;
    GameManager::inst().StartRoutine(
        WaitOnTimer(TimerManager::inst().OnceDefer(5.0f, timer), interrupted, done));
    RunFrames(2);
    timer->Stop();
    RunFrames(1);
    EXPECT_TRUE(done);
    EXPECT_TRUE(interrupted);
}

}  // namespace
