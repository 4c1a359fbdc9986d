// The story as the player meets it, headless: entering the first stage shows its comic once the
// loading cover has gone (a first tap doubles the speed, taps do nothing more until the last
// picture is in place, then a tap ends it), then its opening talk, then play; passing shows the end
// talk before the settlement. Also what cutting a talk short leaves behind.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "game/ball/BallController.h"
#include "game/core/StateNameDefine.h"
#include "game/data/ComicData.h"
#include "game/data/StageHooks.h"
#include "game/frame/GameManager.h"
#include "game/stage/StageManager.h"
#include "game/story/ComicManager.h"
#include "game/story/TalkManager.h"
#include "game/story/UIComic.h"
#include "game/story/UITalk.h"
#include "game/ui/UILoading.h"
#include "game/ui/UIManager.h"
#include "game/ui/UISettlement.h"
#include "tests/game/ui/UIFixture.h"

using namespace game;

namespace {

class StoryFlowTest : public testsupport::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        StageHooks::skipStory = false;
    }
    StageManager& Stage() { return StageManager::inst(); }
    UIManager& ui() { return UIManager::inst(); }
    UIComic* Comic() { return static_cast<UIComic*>(ui().Find("UIComic")); }
    UITalk* Talk() { return static_cast<UITalk*>(ui().Find("UITalk")); }
    bool ComicOpen() { return ui().IsOpen("UIComic"); }
    bool TalkOpen() { return ui().IsOpen("UITalk"); }
    void TapScreen() {
        Script(Tap(0.0, {540.0f, 960.0f}));
        RunSeconds(0.15f);
    }
    // Into the first stage from the start screen, as a fresh install goes.
    void EnterFirstStage() {
        ASSERT_TRUE(engine::SceneManager::LoadScene("Main"));
        bool ready = RunUntil(
            [this] {
                auto* s = ui().GetUI<UIGameLoading>();
                return s && s->canvasGroup->interactable;
            },
            20.0f);
        ASSERT_TRUE(ready);
        TapScreen();
    }
    // Taps through the talk on the screen: a tap while a line is revealed shows it whole, a tap
    // after its pause goes on. Answers the lines seen in full.
    std::vector<std::string> TapThroughTalk(UITalk* talk) {
        std::vector<std::string> lines;
        // Taps count once the screen has opened.
        RunUntil([talk] { return talk->canvasGroup->interactable; }, 1.0f);
        for (int i = 0; i < 12 && TalkOpen(); ++i) {
            TapScreen();  // the whole line at once
            RunSeconds(0.5f);
            if (!TalkOpen()) break;
            std::string shown =
                talk->bottomText->text.empty() ? talk->middleText->text : talk->bottomText->text;
            lines.push_back(shown);
            TapScreen();  // on to the next line
        }
        return lines;
    }
};

TEST_F(StoryFlowTest, TheFirstStageTellsItsComicAndTalksAroundPlay) {
    EnterFirstStage();
    ASSERT_TRUE(RunUntil([this] { return ComicOpen(); }, 20.0f)) << "the prologue comic never showed";
    // The loading cover closes before the comic (it fades out over it), and play waits for the story.
    RunSeconds(0.6f);
    EXPECT_FALSE(ui().IsOpen<UILoading>());
    EXPECT_TRUE(ComicOpen());
    EXPECT_EQ(Stage().state(), StageState::Enter);
    UIComic* comic = Comic();
    ASSERT_NE(comic, nullptr);
    ASSERT_TRUE(comic->comicData);
    EXPECT_EQ(comic->comicData->Datas.size(), 4u);
    EXPECT_TRUE(ComicManager::inst().running());

    TapScreen();
    EXPECT_TRUE(comic->quicking) << "the first tap doubles the speed";
    EXPECT_FALSE(comic->complete);
    TapScreen();
    EXPECT_TRUE(ComicOpen()) << "a tap before the last picture is in place ends nothing";
    ASSERT_TRUE(RunUntil([comic] { return comic->complete; }, 10.0f));
    EXPECT_TRUE(ComicOpen());
    TapScreen();
    EXPECT_FALSE(ComicOpen());

    // Then the opening talk, with the ball's control paused once.
    ASSERT_TRUE(RunUntil([this] { return TalkOpen(); }, 2.0f)) << "no opening talk";
    EXPECT_EQ(Stage().state(), StageState::Enter);
    ASSERT_TRUE(Stage().ballController);
    EXPECT_EQ(Stage().ballController->pauseCount(), 1);
    UITalk* talk = Talk();
    std::vector<std::string> lines = TapThroughTalk(talk);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].rfind("Foreman: Another ball off the lathe", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1], "...Roll? I think I can roll.");
    ASSERT_TRUE(RunUntil([this] { return Stage().state() == StageState::Playing; }, 10.0f));
    EXPECT_FALSE(TalkOpen());
    EXPECT_EQ(Stage().ballController->pauseCount(), 0);

    // Passing: the end talk first, then the settlement.
    Stage().Passed();
    RunSeconds(0.5f);
    EXPECT_TRUE(TalkOpen()) << "no end talk";
    EXPECT_FALSE(ui().IsOpen<UISettlement>());
    lines = TapThroughTalk(Talk());
    EXPECT_EQ(lines.size(), 2u);
    ASSERT_TRUE(RunUntil([this] { return ui().IsOpen<UISettlement>(); }, 5.0f));
}

TEST_F(StoryFlowTest, AnInterruptedOpeningTalkResumesOnceAndPlayGoesOn) {
    EnterFirstStage();
    ASSERT_TRUE(RunUntil([this] { return ComicOpen(); }, 20.0f));
    ComicManager::inst().EndComic();
    ASSERT_TRUE(RunUntil([this] { return TalkOpen(); }, 2.0f));
    ASSERT_EQ(Stage().ballController->pauseCount(), 1);
    Stage().ballController->pauseControl();  // some other holder of a pause, which must keep it
    // What a reset or moving on to the next part does to a running talk.
    TalkManager::inst().InterruptTalk();
    EXPECT_FALSE(TalkOpen());
    EXPECT_FALSE(TalkManager::inst().running());
    EXPECT_EQ(Stage().ballController->pauseCount(), 1)
        << "the talk's one pause was resumed more or less than once";
    Stage().ballController->resumeControl();
    ASSERT_TRUE(RunUntil([this] { return Stage().state() == StageState::Playing; }, 10.0f));

    // An aside a tip opens pauses nothing, so its closing resumes nothing.
    ASSERT_TRUE(StageHooks::showAside);
    Stage().ballController->pauseControl();  // some other holder of a pause
    StageHooks::showAside(14020);
    RunSeconds(0.3f);
    ASSERT_TRUE(ui().IsOpen("UIAside"));
    for (int i = 0; i < 6 && ui().IsOpen("UIAside"); ++i) {
        TapScreen();
        RunSeconds(0.5f);
    }
    EXPECT_FALSE(ui().IsOpen("UIAside"));
    EXPECT_EQ(Stage().ballController->pauseCount(), 1);
    Stage().ballController->resumeControl();
}

TEST_F(StoryFlowTest, LeavingDuringTheOpeningTalkStopsTheEntering) {
    EnterFirstStage();
    ASSERT_TRUE(RunUntil([this] { return ComicOpen(); }, 20.0f));
    ComicManager::inst().EndComic();
    ASSERT_TRUE(RunUntil([this] { return TalkOpen(); }, 2.0f));
    Stage().Exit();
    GameManager::inst().SwitchState(StateNameDefine::Main);
    RunSeconds(1.0f);
    EXPECT_EQ(Stage().state(), StageState::Exit) << "Loaded followed an Exit";
    EXPECT_FALSE(TalkOpen());
}

}  // namespace
