// Stage 10 (Stage_2_5), the end of chapter 2: the shipped replay, played as replay runs play it
// (nobody to tap, so no comic is shown), still takes the foreman's key, beats the boss and so opens
// chapter 3; rolling past the hook leaves the key; the boss takes the three cannon shots down to
// zero and only then opens its door; a claw holds a ball that stops under it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/Replay.h"
#include "engine/input/ScriptedInput.h"
#include "engine/scene/Transform.h"
#include "game/ball/BallEntity.h"
#include "game/camera/CameraManager.h"
#include "game/data/GameArchive.h"
#include "game/data/GameConfig.h"
#include "game/data/StageHooks.h"
#include "game/machinery/guides/LightingsControlMachinery.h"
#include "game/mechanisms/doors/LiftDoorMachinery.h"
#include "game/stage/PartEntity.h"
#include "game/stage/PartManager.h"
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
    // The node at `path` under part 3.
    engine::Transform* InPartThree(const std::string& path) {
        return StageManager::inst().partManager()->parts()[2]->rootGo()->transform()->Find(path);
    }
    template <class T>
    T* Find(const std::string& path) {
        engine::Transform* t = InPartThree(path);
        return t ? t->gameObject()->GetComponent<T>() : nullptr;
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
    auto* boss = Find<game::LightingsControlMachinery>("Component/Boss_Core");
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->count(), boss->maxCount()) << "the boss is beaten on the way";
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

// Each cannon button fires one shot at the boss's core: the bar the HUD shows goes 3, 2, 1, 0 and
// the belly door opens at zero, not before; the armour plates fall one a hit.
TEST_F(StageTenTest, TheBossTakesTheCannonShotsDownToZeroAndThenOpensItsDoor) {
    EnterStage();
    RunSeconds(0.2f);
    HoldAt({0.0f, 0.5f, 47.0f});  // part 3's checkpoint
    RunSeconds(0.5f);
    ASSERT_EQ(StageManager::inst().partManager()->currentPart(),
              StageManager::inst().partManager()->parts()[2].get());
    auto* boss = Find<game::LightingsControlMachinery>("Component/Boss_Core");
    auto* door = Find<game::LiftDoorMachinery>("Component/Boss_Gate");
    ASSERT_NE(boss, nullptr);
    ASSERT_NE(door, nullptr);
    ASSERT_EQ(boss->maxCount(), 3);
    std::vector<int> shown;
    boss->OnValueChanged = [&](int remaining, int maximum) {
        EXPECT_EQ(maximum, 3);
        shown.push_back(remaining);
    };
    const glm::vec3 buttons[] = {{-5, 0.5f, 55}, {5, 0.5f, 59}, {-4, 0.5f, 67}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(door->isOpen()) << "open after " << i << " hits";
        HoldAt(buttons[i]);
        RunSeconds(0.1f);
        HoldAt({0.0f, 0.5f, 47.0f});  // away from the claws while the shot flies
        ASSERT_TRUE(RunUntil([&] { return boss->count() == i + 1; }, 3.0f)) << "cannon " << i;
        engine::Transform* plate = InPartThree("Component/Boss_Core/Plate_" + std::to_string(i + 1));
        ASSERT_NE(plate, nullptr);
        EXPECT_FALSE(plate->gameObject()->activeSelf());
    }
    EXPECT_EQ(shown, (std::vector<int>{2, 1, 0}));
    RunSeconds(1.0f);
    EXPECT_TRUE(door->isOpen());
    EXPECT_EQ(StageManager::inst().state(), StageState::Playing);
    boss->OnValueChanged = nullptr;
}

TEST_F(StageTenTest, AClawHoldsABallThatStopsUnderItAndThePartFails) {
    EnterStage();
    RunSeconds(0.2f);
    HoldAt({0.0f, 0.5f, 47.0f});  // part 3's checkpoint
    RunSeconds(0.5f);
    HoldAt({-4.0f, 0.5f, 62.0f});
    ASSERT_TRUE(RunUntil([] { return StageManager::inst().state() == StageState::Failure; }, 10.0f));
    EXPECT_EQ(StageManager::inst().lastFailureReason, game::FailureReason::Death);
}

}  // namespace
