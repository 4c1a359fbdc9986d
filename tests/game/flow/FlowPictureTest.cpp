// The game's screens as the player sees them, drawn through EGL on the CPU rasteriser at the
// portrait 540 × 960 the game opens in, and compared with reference pictures: the start screen once
// loading has finished, and the HUD (with the joystick) over the first stage once play has begun.
// With the screen closed the picture must differ clearly where the screen is drawn.
//
// After a change to a screen, look at the new picture and, when it is right, take it as the
// reference with one command:
//   ROLLWORK_UPDATE_PICTURES=1 <build>/tests/test_game_flow --gtest_filter='FlowPicture*'
// On a mismatch the test writes what it drew beside the test's temporary files and names the path.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/stage/StageManager.h"
#include "game/ui/UIGame.h"
#include "game/ui/UIJoyStick.h"
#include "game/ui/UILoading.h"
#include "game/ui/UIManager.h"
#include "tests/game/ui/UIFixture.h"
#include "tests/support/PictureCompare.h"
#include "tests/support/PictureRendering.h"

using namespace game;
using testsupport::Box;
using testsupport::FractionBeyond;
using testsupport::KeepForLooking;
using testsupport::LoadPng;
using testsupport::Picture;

namespace {

constexpr int kWidth = 540, kHeight = 960;
// A picture with the screen closed differs beyond the tolerance in at least this share of the
// pixels where the screen's parts are drawn.
constexpr double kMinFractionMissing = 0.3;

const std::string kStartScreen = std::string(ROLLWORK_FIXTURES_DIR) + "/render/start_screen.png";
const std::string kStageHud = std::string(ROLLWORK_FIXTURES_DIR) + "/render/stage_hud.png";

class FlowPictureTest : public testsupport::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        // The canvases follow the off-screen buffer, as they follow the window in the game.
        engine::Canvas::SetScreenSizeOverride({0.0f, 0.0f});
        if (!testsupport::StartPictureRenderer(kWidth, kHeight))
            GTEST_SKIP() << "no OpenGL through EGL on this machine";
    }
    void TearDown() override {
        testsupport::StopPictureRenderer();
        UIFixture::TearDown();
    }

    UIManager& ui() { return UIManager::inst(); }

    // The main scene up to the start screen with loading finished.
    void StartMainScene() {
        ASSERT_TRUE(engine::SceneManager::LoadScene("Main"));
        bool ready = RunUntil(
            [this] {
                auto* s = ui().GetUI<UIGameLoading>();
                return s && s->finished && s->canvasGroup->interactable;
            },
            20.0f);
        ASSERT_TRUE(ready) << "the start screen never became ready";
        RunSeconds(1.0f);  // the ready animation settles
    }

    // From the start screen, a tap into the first stage, until play has begun and the start
    // screen and loading cover have faded out.
    void EnterFirstStage() {
        StartMainScene();
        if (HasFatalFailure()) return;
        Script(Tap(0.0, {kWidth * 0.5f, kHeight * 0.5f}));
        bool playing = RunUntil([] { return StageManager::inst().state() == StageState::Playing; }, 20.0f);
        ASSERT_TRUE(playing) << "state " << static_cast<int>(StageManager::inst().state());
        ASSERT_TRUE(StageManager::inst().currentStage.has_value());
        ASSERT_EQ(StageManager::inst().currentStage->id, 1);
        RunSeconds(0.6f);
        ASSERT_FALSE(ui().IsOpen<UIGameLoading>());
        ASSERT_FALSE(ui().IsOpen<UILoading>());
        ASSERT_TRUE(ui().IsOpen<UIGame>());
        ASSERT_TRUE(ui().IsOpen<UIJoyStick>());
    }

    static Picture Draw() { return testsupport::DrawPicture(); }

    // Where a UI element is on the screen, in picture pixels (rows top first).
    static Box BoxOf(engine::Component* c) {
        engine::UISystem::UpdateLayout();
        glm::vec2 corners[4];
        c->gameObject()->GetComponent<engine::RectTransform>()->GetScreenCorners(corners);
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (glm::vec2 v : corners) {
            lo = glm::min(lo, v);
            hi = glm::max(hi, v);
        }
        Box b{static_cast<int>(lo.x), kHeight - static_cast<int>(hi.y), static_cast<int>(hi.x),
              kHeight - static_cast<int>(lo.y)};
        b.x0 = std::clamp(b.x0, 0, kWidth);
        b.x1 = std::clamp(b.x1, 0, kWidth);
        b.y0 = std::clamp(b.y0, 0, kHeight);
        b.y1 = std::clamp(b.y1, 0, kHeight);
        return b;
    }

    static void ExpectMatches(const Picture& picture, const std::string& reference, const std::string& name) {
        ASSERT_EQ(picture.width, kWidth);
        ASSERT_EQ(picture.height, kHeight);
        testsupport::ExpectMatchesReference(picture, reference, name);
    }
};

TEST_F(FlowPictureTest, StartScreenMatchesItsReferencePicture) {
    StartMainScene();
    ExpectMatches(Draw(), kStartScreen, "start_screen");
}

TEST_F(FlowPictureTest, WithoutTheStartScreenThePictureDiffersWhereItIs) {
    Picture reference;
    ASSERT_TRUE(LoadPng(kStartScreen, reference)) << "no reference picture " << kStartScreen;
    StartMainScene();
    UIGameLoading* screen = ui().GetUI<UIGameLoading>();
    ASSERT_NE(screen, nullptr);
    Box logo = BoxOf(screen->logo.Get());
    Box start = BoxOf(screen->start.Get());
    ASSERT_GT(logo.Area(), 2000);
    ASSERT_GT(start.Area(), 1000);

    ui().CloseUI<UIGameLoading>();
    RunFrames(60);  // any fade out has ended
    ASSERT_FALSE(ui().IsOpen<UIGameLoading>());
    Picture closed = Draw();
    EXPECT_GT(FractionBeyond(closed, reference), testsupport::kMaxPictureFractionOver);
    EXPECT_GE(FractionBeyond(closed, reference, logo), kMinFractionMissing)
        << "without the start screen: " << KeepForLooking(closed, "start_screen.closed.png");
    EXPECT_GE(FractionBeyond(closed, reference, start), kMinFractionMissing);
}

TEST_F(FlowPictureTest, HudOverTheFirstStageMatchesItsReferencePicture) {
    EnterFirstStage();
    ExpectMatches(Draw(), kStageHud, "stage_hud");
}

TEST_F(FlowPictureTest, WithoutTheHudThePictureDiffersWhereItIs) {
    Picture reference;
    ASSERT_TRUE(LoadPng(kStageHud, reference)) << "no reference picture " << kStageHud;
    EnterFirstStage();
    Box reset = BoxOf(ui().GetUI<UIGame>()->_Btn_Reset.Get());
    Box settings = BoxOf(ui().GetUI<UIGame>()->_Btn_Set.Get());
    ASSERT_GT(reset.Area(), 500);
    ASSERT_GT(settings.Area(), 500);
    Box joystick = BoxOf(ui().GetUI<UIJoyStick>()->circleTs.Get());
    ASSERT_GT(joystick.Area(), 5000);
    // The HUD as drawn matches here, so what differs below is the HUD's absence.
    ASSERT_LE(FractionBeyond(Draw(), reference), testsupport::kMaxPictureFractionOver);

    ui().CloseUI<UIGame>();
    ui().CloseUI<UIJoyStick>();
    ASSERT_FALSE(ui().IsOpen<UIGame>());
    Picture closed = Draw();
    EXPECT_GT(FractionBeyond(closed, reference), testsupport::kMaxPictureFractionOver);
    EXPECT_GE(FractionBeyond(closed, reference, reset), kMinFractionMissing)
        << "without the HUD: " << KeepForLooking(closed, "stage_hud.closed.png");
    EXPECT_GE(FractionBeyond(closed, reference, settings), kMinFractionMissing);
    // The joystick: its ring and the pale pad inside it.
    EXPECT_GE(FractionBeyond(closed, reference, joystick), kMinFractionMissing);
}

}  // namespace
