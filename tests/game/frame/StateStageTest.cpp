#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/core/StateNameDefine.h"
#include "game/frame/GameBoot.h"
#include "game/frame/GameManager.h"
#include "game/frame/Launch.h"
#include "game/machinery/guides/GuideScreens.h"
#include "game/stage/StageManager.h"
#include "game/ui/UIGuideArrow.h"
#include "game/ui/UIManager.h"
#include "tests/support/GameFixture.h"

using namespace game;

namespace {

// Direct play of the first stage through the Stage game state, started as `rollwork --stage 1`
// starts it: the stage's scene is loaded, its entry component starts the game in Stage.
class StateStageTest : public testsupport::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        ASSERT_TRUE(GameBoot::StartStage({.stageId = 1, .directPlay = true}));
        bool playing = RunUntil([] { return StageManager::inst().state() == StageState::Playing; }, 10.0f);
        ASSERT_TRUE(playing) << "state " << int(StageManager::inst().state()) << " in "
                             << (GameManager::inst().State ? GameManager::inst().State->CurrentState()->Name()
                                                           : "none");
    }
    StageManager& Stage() { return StageManager::inst(); }
};

TEST_F(StateStageTest, LoadedStagePlaysAndAFailureResetsAfterThreeSeconds) {
    EXPECT_TRUE(GameManager::inst().State->IsInState(StateNameDefine::Stage));
    Stage().prepareFailure = true;
    ASSERT_TRUE(Stage().Failure(FailureReason::Fall, std::string("fell")));
    RunSeconds(2.9f);
    EXPECT_EQ(Stage().state(), StageState::Failure);
    RunSeconds(0.2f);
    EXPECT_EQ(Stage().state(), StageState::Playing);  // Reset, then Play(false)
    EXPECT_FALSE(Stage().prepareFailure);
    EXPECT_EQ(Stage().failureCount[static_cast<int>(FailureReason::Fall)], 1);
}

TEST_F(StateStageTest, ARestartResetsOnTheNextFrame) {
    Stage().Restart();
    RunFrames(2);
    EXPECT_EQ(Stage().state(), StageState::Playing);
    EXPECT_EQ(Stage().failureCount[static_cast<int>(FailureReason::Restart)], 1);
}

// A ball that falls just as it reaches the end point: the stage passes, and the pending reset
// must not run afterwards.
TEST_F(StateStageTest, APassDuringThePauseBeforeTheResetStaysPassed) {
    ASSERT_TRUE(Stage().Failure(FailureReason::Fall, std::string("fell")));
    RunSeconds(1.0f);
    Stage().Passed();
    RunSeconds(3.0f);
    EXPECT_EQ(Stage().state(), StageState::Passed);
}

// Guides reach the arrow screen only while a stage is played: leaving it takes the hooks away.
TEST_F(StateStageTest, GuidesOpenTheArrowScreenWhileTheStageIsPlayed) {
    ASSERT_TRUE(GuideScreens::openGuideArrow);
    GuideScreens::openGuideArrow(-1, glm::vec2(1.0f, 0.0f), nullptr, false);
    EXPECT_TRUE(UIManager::inst().IsOpen<UIGuideArrow>());
    GameManager::inst().SwitchState(StateNameDefine::Main);
    RunFrames(3);
    EXPECT_FALSE(UIManager::inst().IsOpen<UIGuideArrow>());
    EXPECT_FALSE(GuideScreens::openGuideArrow);
    EXPECT_FALSE(GuideScreens::bossHealthBarOpen);
}

}  // namespace
