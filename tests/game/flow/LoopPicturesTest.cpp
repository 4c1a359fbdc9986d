// The settlement, the chapter screen and the in-game menu as the player sees them, in English and
// in Simplified Chinese, drawn through EGL on the CPU rasteriser at the portrait 540 × 960 the game
// opens in, and compared with reference pictures.
//
// After a change to one of these screens, look at the new picture and, when it is right, take it
// as the reference with one command:
//   ROLLWORK_UPDATE_PICTURES=1 <build>/tests/test_game_flow --gtest_filter='LoopPictures*'
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/ball/BallEntity.h"
#include "game/data/ArchiveFile.h"
#include "game/data/GameArchive.h"
#include "game/data/LanguageManager.h"
#include "game/rating/RatingManager.h"
#include "game/stage/StageManager.h"
#include "game/ui/UIChoose.h"
#include "game/ui/UIGame.h"
#include "game/ui/UILoading.h"
#include "game/ui/UIManager.h"
#include "game/ui/UISet.h"
#include "game/ui/UISettlement.h"
#include "tests/game/ui/UIFixture.h"
#include "tests/support/PictureCompare.h"
#include "tests/support/PictureRendering.h"
#include "tests/support/TestSupport.h"

using namespace game;
using testsupport::Picture;

namespace {

constexpr int kWidth = 540, kHeight = 960;

enum class Screen { Settlement, Chapters, Menu };
struct Shot {
    Screen screen;
    LanguageType language;
    const char* name;
};

class LoopPicturesTest : public testsupport::UIFixture, public ::testing::WithParamInterface<Shot> {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        engine::Canvas::SetScreenSizeOverride({0.0f, 0.0f});
        if (!testsupport::StartPictureRenderer(kWidth, kHeight))
            GTEST_SKIP() << "no OpenGL through EGL on this machine";
    }
    void TearDown() override {
        testsupport::StopPictureRenderer();
        UIFixture::TearDown();
    }
    UIManager& ui() { return UIManager::inst(); }

    void StartAndTap(std::unordered_map<int, bool> passed, LanguageType language) {
        std::filesystem::create_directories(GameArchive::FilePath().parent_path());
        testsupport::WriteFile(GameArchive::FilePath(), ArchiveFile::Format({}, passed, {}));
        ASSERT_TRUE(engine::SceneManager::LoadScene("Main"));
        ASSERT_TRUE(RunUntil(
            [this] {
                auto* s = ui().GetUI<UIGameLoading>();
                return s && s->finished && s->canvasGroup->interactable;
            },
            20.0f));
        LanguageManager::inst().Language(language);
        Script(Tap(0.0, {kWidth * 0.5f, kHeight * 0.5f}));
        RunSeconds(0.2f);
    }
    void Playing() {
        ASSERT_TRUE(RunUntil([] { return StageManager::inst().state() == StageState::Playing; }, 20.0f));
        RunSeconds(0.6f);
    }
    static Picture Draw() { return testsupport::DrawPicture(); }
};

TEST_P(LoopPicturesTest, MatchesItsReferencePicture) {
    const Shot& shot = GetParam();
    switch (shot.screen) {
        case Screen::Settlement: {
            StartAndTap({}, shot.language);
            Playing();
            StageManager& stage = StageManager::inst();
            stage.Passed();
            ASSERT_TRUE(ui().IsOpen<UISettlement>());
            // A fixed run, so the texts do not hang on the wall clock: 75.4 s, one fall, two restarts.
            stage.endTime = StageManager::Clock::now();
            stage.startTime = stage.endTime - std::chrono::milliseconds(75400);
            stage.startTP2 = 0.0;
            stage.endTP2 = 75.4;
            stage.failureCount = {1, 0, 0, 2};
            RatingManager::inst().Reset();
            RatingManager::inst().AddScore(85);
            ui().OpenUI<UISettlement>(EUILayer::Layer3, {std::string("S"), true});
            break;
        }
        case Screen::Chapters:
            StartAndTap({{1, true}, {2, true}}, shot.language);
            ASSERT_TRUE(ui().IsOpen<UIChoose>());
            break;
        case Screen::Menu:
            StartAndTap({}, shot.language);
            Playing();
            ui().GetUI<UIGame>()->OnSetClicked();
            ASSERT_TRUE(ui().IsOpen<UISet>());
            break;
    }
    RunSeconds(1.5f);  // every opening animation has ended
    Picture picture = Draw();
    // Appended piece by piece: GCC 12 warns falsely about a chain of + on a temporary string.
    std::string reference = ROLLWORK_FIXTURES_DIR "/render/";
    reference += shot.name;
    reference += ".png";
    ASSERT_EQ(picture.width, kWidth);
    testsupport::ExpectMatchesReference(picture, reference, shot.name);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, LoopPicturesTest,
    ::testing::Values(Shot{Screen::Settlement, LanguageType::English, "settlement_en"},
                      Shot{Screen::Settlement, LanguageType::ChineseSimplified, "settlement_zh"},
                      Shot{Screen::Chapters, LanguageType::English, "chapters_en"},
                      Shot{Screen::Chapters, LanguageType::ChineseSimplified, "chapters_zh"},
                      Shot{Screen::Menu, LanguageType::English, "menu_en"},
                      Shot{Screen::Menu, LanguageType::ChineseSimplified, "menu_zh"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
