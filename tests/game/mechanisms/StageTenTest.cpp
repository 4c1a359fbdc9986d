// Stage 10 (Stage_2_5), the end of chapter 2: the shipped replay, played as replay runs play it
// (nobody to tap, so no comic is shown), still takes the foreman's key and so opens chapter 3;
// rolling past the hook leaves the key; the last claw holds a ball that stops under them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/input/Input.h"
#include "engine/input/Replay.h"
#include "engine/input/ScriptedInput.h"
#include "engine/scene/Transform.h"
#include "game/ball/BallEntity.h"
#include "game/camera/CameraManager.h"
#include "game/data/GameArchive.h"
#include "game/data/GameConfig.h"
#include "game/data/StageHooks.h"
#include "tests/game/stage/StageTestSupport.h"

using namespace stagetest;
using game::ArchiveState;
using game::GameArchive;
using game::StageManager;
using game::StageState;

namespace {

class StageTenTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        game::CameraManager::inst().Init();
        engine::RoutineHandle loading = Start(game::GameConfig::inst().LoadAsync());
        ASSERT_TRUE(RunUntil([&] { return !loading.IsRunning(); }, 5.0f));
        record = game::GameConfig::inst().FindStage(10);
        ASSERT_NE(record, nullptr);
        chapter3 = game::GameConfig::inst().FindChapter(3);
        ASSERT_NE(chapter3, nullptr);
        // Chapter 2 played through but for this stage.
        for (int stage = 1; stage <= 9; ++stage) GameArchive::inst().stageArchive[stage] = true;
        DriveLikeStageState();
    }
    void EnterStage() {
        Start(StageManager::inst().Enter(record, true, false));
        ASSERT_TRUE(RunUntil([] { return StageManager::inst().state() == StageState::Playing; }, 5.0f));
    }
    // Puts the ball at rest at `p` and keeps it there.
    void HoldAt(const glm::vec3& p) {
        game::BallEntity* ball = StageManager::inst().currentBall();
        ball->transform()->SetPosition(p);
        ball->SetVelocity(glm::vec3(0.0f));
    }
    int KeyChoice() {
        auto& stories = GameArchive::inst().storyArchive;
        auto it = stories.find("ForemansKey");
        return it == stories.end() ? 0 : it->second;
    }
    const game::StageConfig* record = nullptr;
    const game::ChapterConfig* chapter3 = nullptr;
};

TEST_F(StageTenTest, TheShippedReplayTakesTheKeyAndOpensChapterThree) {
    ASSERT_TRUE(game::StageHooks::skipStory);
    ArchiveState before = GameArchive::inst().ChapterState(*chapter3);
    EXPECT_TRUE(before == ArchiveState::Hide || before == ArchiveState::Gray) << "open before the stage";
    engine::Replay replay;
    ASSERT_TRUE(engine::LoadReplay(ROLLWORK_ASSETS_DIR "/Replays/10.json", replay));
    runner = engine::HeadlessRunner(replay.frameSeconds);
    EnterStage();
    engine::Input::SetBackend(std::make_unique<engine::ScriptedInput>(replay.events));
    ASSERT_TRUE(RunUntil([] { return StageManager::inst().state() == StageState::Passed; }, 120.0f))
        << "record the replay again if the stage changed (scripts/record-stage 10)";
    EXPECT_EQ(KeyChoice(), 1);
    EXPECT_TRUE(GameArchive::inst().IsStagePassed(10));
    ArchiveState state = GameArchive::inst().ChapterState(*chapter3);
    EXPECT_NE(state, ArchiveState::Gray);
    EXPECT_NE(state, ArchiveState::Hide);
}

TEST_F(StageTenTest, RollingPastTheHookLeavesTheKey) {
    EnterStage();
    RunSeconds(0.2f);
    HoldAt({1.5f, 0.5f, 16.0f});
    RunSeconds(0.5f);
    EXPECT_EQ(KeyChoice(), 0);
    HoldAt({-1.8f, 0.5f, 16.0f});
    RunSeconds(0.5f);
    EXPECT_EQ(KeyChoice(), 1);
}

TEST_F(StageTenTest, TheLastClawHoldsABallThatStopsUnderItAndThePartFails) {
    EnterStage();
    RunSeconds(0.2f);
    HoldAt({0.0f, 0.5f, 47.0f});  // part 3's checkpoint
    RunSeconds(0.5f);
    HoldAt({0.0f, 0.5f, 73.0f});
    ASSERT_TRUE(RunUntil([] { return StageManager::inst().state() == StageState::Failure; }, 10.0f));
}

}  // namespace
