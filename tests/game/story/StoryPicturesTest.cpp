// The story screens as the player sees them over the first stage, drawn through EGL on the CPU
// rasteriser at the portrait 540 x 960 the game opens in, and compared with reference pictures:
// the prologue comic once its last picture is in place, the opening talk's first line, an aside,
// and the tools panel.
//
// After a change to one of these screens, look at the new pictures and, when they are right, take
// them as the references with one command:
//   ROLLWORK_UPDATE_PICTURES=1 <build>/tests/test_game_story --gtest_filter='StoryPicture*'
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/scene/Scene.h"
#include "engine/ui/Graphic.h"
#include "game/data/StageHooks.h"
#include "game/stage/StageManager.h"
#include "game/story/ComicManager.h"
#include "game/story/UIComic.h"
#include "game/story/UITalk.h"
#include "game/ui/UILoading.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITools.h"
#include "tests/game/ui/UIFixture.h"
#include "tests/support/PictureCompare.h"
#include "tests/support/PictureRendering.h"

using namespace game;
using testsupport::Picture;

namespace {

constexpr int kWidth = 540, kHeight = 960;

std::string Reference(const std::string& name) {
    return (std::filesystem::path(ROLLWORK_FIXTURES_DIR) / "render" / (name + ".png")).string();
}

class StoryPictureTest : public testsupport::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        StageHooks::skipStory = false;
        engine::Canvas::SetScreenSizeOverride({0.0f, 0.0f});
        if (!testsupport::StartPictureRenderer(kWidth, kHeight))
            GTEST_SKIP() << "no OpenGL through EGL on this machine";
    }
    void TearDown() override {
        testsupport::StopPictureRenderer();
        UIFixture::TearDown();
    }
    UIManager& ui() { return UIManager::inst(); }
    void TapScreen() {
        Script(Tap(0.0, {kWidth * 0.5f, kHeight * 0.5f}));
        RunSeconds(0.15f);
    }
    static Picture Draw() { return testsupport::DrawPicture(); }
    static void ExpectMatches(const Picture& picture, const std::string& name) {
        ASSERT_EQ(picture.width, kWidth);
        ASSERT_EQ(picture.height, kHeight);
        testsupport::ExpectMatchesReference(picture, Reference(name), name);
    }
};

TEST_F(StoryPictureTest, TheComicTheTalkAnAsideAndTheToolsPanelMatchTheirPictures) {
    ASSERT_TRUE(engine::SceneManager::LoadScene("Main"));
    ASSERT_TRUE(RunUntil(
        [this] {
            auto* s = ui().GetUI<UIGameLoading>();
            return s && s->finished && s->canvasGroup->interactable;
        },
        20.0f));
    RunSeconds(1.0f);
    TapScreen();
    ASSERT_TRUE(RunUntil([this] { return ui().IsOpen("UIComic"); }, 20.0f));
    auto* comic = static_cast<UIComic*>(ui().Find("UIComic"));
    ASSERT_TRUE(RunUntil([comic] { return comic->complete; }, 10.0f));
    RunSeconds(0.2f);
    ExpectMatches(Draw(), "story_comic");

    TapScreen();
    ASSERT_TRUE(RunUntil([this] { return ui().IsOpen("UITalk"); }, 2.0f));
    auto* talk = static_cast<UITalk*>(ui().Find("UITalk"));
    ASSERT_TRUE(RunUntil([talk] { return talk->skipButton->activeSelf(); }, 10.0f))
        << "the first line never completed";
    ExpectMatches(Draw(), "story_talk");

    for (int i = 0; i < 12 && ui().IsOpen("UITalk"); ++i) {
        TapScreen();
        RunSeconds(0.5f);
    }
    ASSERT_TRUE(RunUntil([] { return StageManager::inst().state() == StageState::Playing; }, 10.0f));
    RunSeconds(0.6f);
    ASSERT_TRUE(StageHooks::showAside);
    StageHooks::showAside(14020);
    RunSeconds(4.0f);  // revealed whole, its hint shown
    ExpectMatches(Draw(), "story_aside");
    TapScreen();
    RunSeconds(0.3f);
    ASSERT_FALSE(ui().IsOpen("UIAside"));

    // The panel alone: opened without a mechanism it only shows itself, every button unselected.
    ui().OpenUI<UITools>(EUILayer::Layer3, {});
    RunSeconds(0.3f);
    ExpectMatches(Draw(), "story_tools");
}

}  // namespace
