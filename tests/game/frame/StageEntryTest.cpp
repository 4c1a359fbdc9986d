// The one entry into a stage: refused while no game runs, and a stage missing from the table is
// refused before any scene is loaded.
#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "game/frame/GameBoot.h"
#include "game/frame/GameManager.h"
#include "game/stage/StageEntry.h"
#include "tests/support/GameFixture.h"

using namespace game;

namespace {

class StageEntryTest : public testsupport::GameFixture {};

TEST_F(StageEntryTest, NothingAnswersBeforeTheGameStarts) {
    EXPECT_FALSE(PlayStage({.stageId = 1}));
    EXPECT_EQ(StageEntryRequested().listenerCount(), 0);
}

TEST_F(StageEntryTest, AStageMissingFromTheTableIsNotStarted) {
    std::string before = engine::SceneManager::GetActiveScene().name();
    EXPECT_FALSE(GameBoot::StartStage({.stageId = 999, .directPlay = true}));
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), before);
}

// The game manager's listener leaves with it, so a torn-down game answers nothing.
TEST_F(StageEntryTest, TheRequestIsHeardOnlyWhileTheGameManagerLives) {
    ASSERT_TRUE(GameBoot::StartStage({.stageId = 1, .directPlay = true}));
    RunFrames(2);
    EXPECT_EQ(StageEntryRequested().listenerCount(), 1);
    GameBoot::Reset();
    EXPECT_EQ(StageEntryRequested().listenerCount(), 0);
}

}  // namespace
