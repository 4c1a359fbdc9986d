// The play screens without a stage: the HUD's bomb countdown text, the failure card's hold on the
// back key, the tip's delayed close, and the joystick's drag arithmetic through real pointer events.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ball/BallController.h"
#include "game/stage/StageManager.h"
#include "game/ui/UIFailureReson.h"
#include "game/ui/UIGame.h"
#include "game/ui/UIJoyStick.h"
#include "game/ui/UIMessageBox.h"
#include "game/ui/UITips.h"
#include "tests/game/ui/UIFixture.h"

using namespace game;

namespace {

class PlayScreensTest : public testsupport::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        InitUI();
        DriveTimers();
    }
    UIManager& ui() { return UIManager::inst(); }
};

// Hundredths are cut off, not rounded: 65.437 s is 1 min, 5 s and 43.7 hundredths, shown as 43.
// Each part is padded to two digits.
TEST(UIGameCountdown, MinutesSecondsAndHundredths) {
    EXPECT_EQ(UIGame::CountdownText(65.437f), "01:05.43");
    EXPECT_EQ(UIGame::CountdownText(5.25f), "00:05.25");
    EXPECT_EQ(UIGame::CountdownText(0.0f), "00:00.00");
    EXPECT_EQ(UIGame::CountdownText(600.0f), "10:00.00");
}

TEST_F(PlayScreensTest, EscapeGoesToTheMessageBoxFirstAndTheFailureCardKeepsIt) {
    ui().OpenUI<UIFailureReson>(EUILayer::Top);
    std::vector<EUIMessageBoxResult> answers;
    // The box is opened after the card, so both are shown when Escape arrives. One Cancel in the
    // answers and a card still open prove that the key went to the box alone.
    UIMessageBox::Show("Leave?", [&](EUIMessageBoxResult r) { answers.push_back(r); });
    RunSeconds(0.5f);
    Script(Key(0.0, engine::KeyCode::Escape));
    RunSeconds(1.0f);
    EXPECT_EQ(answers, std::vector<EUIMessageBoxResult>{EUIMessageBoxResult::Cancel});
    EXPECT_TRUE(ui().IsOpen<UIFailureReson>());
    // Now only the card is shown: it takes the back key and stays.
    EXPECT_TRUE(
        ui().root()->DispatchMessage("OnKeyDown", engine::Value(static_cast<int>(engine::KeyCode::Escape))));
    EXPECT_TRUE(ui().IsOpen<UIFailureReson>());
    // Closing plays its close animation before it hides.
    ui().CloseUI<UIFailureReson>();
    // CloseUI only starts the closing, so the object is still active right after the call and
    // hidden half a second later.
    EXPECT_TRUE(ui().GetUI<UIFailureReson>()->gameObject()->activeSelf());
    RunSeconds(0.5f);
    EXPECT_FALSE(ui().IsOpen<UIFailureReson>());
}

TEST_F(PlayScreensTest, ATipClosesAfterItsFadeTimeAndHidesWhenItsCloseAnimationEnds) {
    // The first argument is the fade time in seconds, passed as text, and the second is the
    // message.
    UITips* tips = ui().OpenUI<UITips>(EUILayer::Top, {std::string("2"), std::string("Push the crate")});
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(tips->tipsText->text, "Push the crate");
    int finished = 0;
    tips->OnFinished = [&] { ++finished; };
    RunSeconds(0.5f);
    // The two seconds count from this call, not from the opening: 1.9 s later the tip is still
    // fully open, at 2.05 s its close animation runs, and at 2.35 s it is hidden. OnFinished runs
    // at that last step, once.
    ui().CloseUI<UITips>();
    RunSeconds(1.9f);
    EXPECT_TRUE(ui().IsOpen<UITips>());
    EXPECT_EQ(finished, 0);
    RunSeconds(0.15f);  // "close" is playing
    EXPECT_TRUE(ui().IsOpen<UITips>());
    RunSeconds(0.3f);
    EXPECT_FALSE(ui().IsOpen<UITips>());
    EXPECT_EQ(finished, 1);
    // Fewer than two arguments: no text, closes at once.
    ui().OpenUI<UITips>(EUILayer::Top, {std::string("ignored")});
    // Reopening reuses the same screen object, so the earlier pointer is still good and the old
    // text must have been cleared.
    EXPECT_EQ(tips->tipsText->text, "");
    ui().CloseUI<UITips>();
    RunSeconds(0.4f);
    EXPECT_FALSE(ui().IsOpen<UITips>());
    // The count stays at 1 because the callback set for the first tip is not run for the second.
    EXPECT_EQ(finished, 1);
}

// A drag from the press point, `length` canvas units at `degrees` on the screen.
struct DragCase {
    const char* name;
    float length, degrees;
    float strength;  // 0: no push
    // Counts steps of 22.5 degrees from the right, anticlockwise, so straight up is 4 and 225
    // degrees is 10. Unused when there is no push.
    int sector;
    float arrowScale;  // 0: arrow hidden
    float knob;        // knob's distance from the ring's centre
};

// Deriving from PlayScreensTest gives every case a fresh UI from the same set-up.
class JoyStickDrag : public PlayScreensTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(JoyStickDrag, PushFollowsTheDrag) {
    const DragCase& c = GetParam();
    UIJoyStick* stick = ui().OpenUI<UIJoyStick>(EUILayer::Bottom);
    ASSERT_NE(stick, nullptr);
    RunFrames(1);
    glm::vec2 press{300.0f, 500.0f};
    float a = c.degrees * static_cast<float>(M_PI) / 180.0f;
    glm::vec2 to = press + glm::vec2(std::cos(a), std::sin(a)) * c.length;
    Script({Pointer(0.0, engine::PointerEventType::Down, press),
            Pointer(0.05, engine::PointerEventType::Move, to)});
    RunSeconds(0.2f);
    StageManager& stage = StageManager::inst();
    ASSERT_TRUE(stick->dragStarted);
    EXPECT_TRUE(stick->joyStickTs->gameObject()->activeSelf());
    EXPECT_NEAR(glm::length(stick->touchPointTs->anchoredPosition), c.knob, 0.05f);
    // Inside the dead zone the drag still counts as started and the knob still moves, but no push
    // reaches the stage and the arrow stays hidden.
    if (c.strength == 0.0f) {
        EXPECT_EQ(stage.forceDirection, glm::vec2(0.0f));
        EXPECT_FALSE(stick->arrowTs->gameObject()->activeSelf());
    } else {
        // The push takes the angle of its sector, not of the finger: a drag at 11.3 degrees must
        // push at 22.5. The down-left case expects 225 degrees, so the angle runs on past 180
        // instead of turning negative.
        float alpha = c.sector * 22.5f * static_cast<float>(M_PI) / 180.0f;
        EXPECT_NEAR(stage.forceAngle, alpha, 1e-4f);
        EXPECT_NEAR(glm::length(stage.forceDirection), c.strength, 1e-3f);
        EXPECT_NEAR(stage.forceDirection.x, std::cos(alpha) * c.strength, 1e-3f);
        EXPECT_NEAR(stage.forceDirection.y, std::sin(alpha) * c.strength, 1e-3f);
        EXPECT_TRUE(stick->arrowTs->gameObject()->activeSelf());
        EXPECT_NEAR(stick->arrowTs->transform()->localScale().x, c.arrowScale, 1e-3f);
    }
    // Release: the ring goes away and the push stops.
    Script({Pointer(0.0, engine::PointerEventType::Up, to)});
    RunSeconds(0.1f);
    EXPECT_FALSE(stick->dragStarted);
    EXPECT_EQ(stage.forceDirection, glm::vec2(0.0f));
    EXPECT_FALSE(stick->joyStickTs->gameObject()->activeSelf());
}

// The 11 and 11.3 degree cases sit on either side of 11.25, half a sector, where the push changes
// from sector 0 to sector 1.
INSTANTIATE_TEST_SUITE_P(
    Drags, JoyStickDrag,
    ::testing::Values(DragCase{"DeadZone", 100.0f, 30.0f, 0.0f, 0, 0.0f, 100.0f},
                      DragCase{"Strength07", 175.0f, 0.0f, 0.7f, 0, 0.82f, 175.0f},
                      DragCase{"ClampedAt250", 400.0f, 0.0f, 1.0f, 0, 1.0f, 250.0f},
                      DragCase{"ElevenDegreesIsSector0", 200.0f, 11.0f, 0.8f, 0, 0.88f, 200.0f},
                      DragCase{"ElevenAndAQuarterIsSector1", 200.0f, 11.3f, 0.8f, 1, 0.88f, 200.0f},
                      DragCase{"StraightUpIsSector4", 300.0f, 90.0f, 1.0f, 4, 1.0f, 250.0f},
                      DragCase{"DownLeft", 250.0f, 225.0f, 1.0f, 10, 1.0f, 250.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayScreensTest, APressNearTheCentreTintsTheRingAndPausedControlIgnoresPresses) {
    UIJoyStick* stick = ui().OpenUI<UIJoyStick>(EUILayer::Bottom);
    engine::Image* ring = stick->circleTs->gameObject()->GetComponent<engine::Image>();
    // This press checks the tint through the green channel alone; after the release and a press
    // farther out, the ring must be plain white again.
    Script({Pointer(0.0, engine::PointerEventType::Down, {600.0f, 1000.0f})});
    RunSeconds(0.1f);
    EXPECT_NEAR(ring->color.g, 0.5647059f, 1e-5f);
    Script({Pointer(0.0, engine::PointerEventType::Up, {600.0f, 1000.0f}),
            Pointer(0.1, engine::PointerEventType::Down, {200.0f, 300.0f})});
    RunSeconds(0.2f);
    EXPECT_EQ(ring->color, glm::vec4(1.0f));
    // Pausing ends the drag; two pauses need two resumes; Start frees the control at once.
    BallController& control = *StageManager::inst().ballController;
    // Pauses are counted. The second press is still held here, so the drag must end without an Up
    // event.
    control.pauseControl();
    control.pauseControl();
    EXPECT_FALSE(stick->dragStarted);
    // The Up comes first to release the pointer left down by the previous script, so that the
    // following Down is a new press. The move is 300 units to the right, beyond the 250 cap, so an
    // accepted drag pushes at full strength.
    auto pressAndDrag = [&] {
        Script({Pointer(0.0, engine::PointerEventType::Up, {200.0f, 300.0f}),
                Pointer(0.1, engine::PointerEventType::Down, {200.0f, 300.0f}),
                Pointer(0.15, engine::PointerEventType::Move, {500.0f, 300.0f})});
        RunSeconds(0.3f);
    };
    pressAndDrag();
    EXPECT_FALSE(stick->dragStarted);
    // One of the two pauses is still outstanding after this, so the next press must be ignored
    // too.
    control.resumeControl();
    pressAndDrag();
    EXPECT_FALSE(stick->dragStarted);
    // Start clears the remaining pause without a second resume.
    control.Start();
    pressAndDrag();
    EXPECT_TRUE(stick->dragStarted);
    EXPECT_NEAR(StageManager::inst().forceDirection.x, 1.0f, 1e-4f);
    control.Stop();
    // Losing the focus ends the drag too.
    Script({engine::InputEvent::MakeFocus(0.0, false)});
    RunSeconds(0.1f);
    EXPECT_FALSE(stick->dragStarted);
    // No Up event was scripted after the last drag, yet the push must be zero as well as the drag
    // ended.
    EXPECT_EQ(StageManager::inst().forceDirection, glm::vec2(0.0f));
}

}  // namespace
