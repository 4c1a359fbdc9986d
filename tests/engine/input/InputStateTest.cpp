// The frame rules of input: presses and releases last one frame, keys and sticks make the axes,
// the mouse stands in for finger 0, touches go through their phases, focus loss lets go of all.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "tests/engine/input/InputTestSupport.h"

using namespace engine;
using inputtest::Clock;
using inputtest::QueueInput;

namespace {

class InputStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        auto q = std::make_unique<QueueInput>();
        queue = q.get();
        Input::SetBackend(std::move(q));
    }
    void TearDown() override { Input::Reset(); }
    void Key(KeyCode k, bool down) { queue->Push(InputEvent::MakeKey(0, k, down)); }
    void Finger(PointerEventType type, int id, float x, float y) {
        queue->Push(InputEvent::MakePointer(0, type, id, {x, y}));
    }
    void Mouse(bool down, float x, float y) { queue->Push(InputEvent::MakeMouseButton(0, 0, down, {x, y})); }
    void MouseMove(float x, float y) { queue->Push(InputEvent::MakeMouseMove(0, {x, y})); }

    QueueInput* queue = nullptr;
    Clock clock;
};

TEST_F(InputStateTest, KeyDownAndUpLastOnlyTheirFrame) {
    Key(KeyCode::Space, true);
    clock.Step();
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::anyKeyDown());
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));

    Key(KeyCode::Space, true);  // a second down while held (a repeat) is no new press
    clock.Step();
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));

    Key(KeyCode::Space, false);
    clock.Step();
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    clock.Step();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));

    // Injected between frames: part of the current frame.
    Input::Inject(InputEvent::MakeKey(0, KeyCode::Tab, true));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Tab));
    clock.Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Tab));
    EXPECT_TRUE(Input::GetKey(KeyCode::Tab));

    // Pressed and released within one frame: both seen in that frame, held in none.
    Key(KeyCode::Return, true);
    Key(KeyCode::Return, false);
    clock.Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Return));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Return));
    EXPECT_FALSE(Input::GetKey(KeyCode::Return));
}

TEST_F(InputStateTest, KeysMoveTheAxesWithSensitivityGravityAndSnap) {
    Key(KeyCode::D, true);
    clock.Step();  // 3 units/s for 1/60 s
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.05f, 1e-5);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    clock.Steps(30);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0f);  // never beyond 1

    // The opposite key: snaps through 0, then grows the other way.
    Key(KeyCode::D, false);
    Key(KeyCode::LeftArrow, true);
    clock.Step();
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.05f, 1e-5);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);

    // Both ways at once cancel; released, the axis falls back at gravity speed.
    Key(KeyCode::RightArrow, true);
    clock.Step();
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.0f, 1e-5);

    Key(KeyCode::LeftArrow, false);
    Key(KeyCode::RightArrow, false);
    Key(KeyCode::W, true);
    clock.Steps(10);
    EXPECT_NEAR(Input::GetAxis("Vertical"), 0.5f, 1e-4);
    Key(KeyCode::W, false);
    clock.Steps(4);
    EXPECT_NEAR(Input::GetAxis("Vertical"), 0.3f, 1e-4);
    Key(KeyCode::S, true);
    clock.Steps(40);
    EXPECT_EQ(Input::GetAxis("Vertical"), -1.0f);
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), -1.0f);
}

TEST_F(InputStateTest, AnalogValueAndKeysTheLargerWins) {
    queue->Push(InputEvent::MakeAxis(0, InputAxis::Horizontal, 0.6f));
    clock.Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.6f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0.6f);
    clock.Step();  // an analog value stays until it changes
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.6f);

    Key(KeyCode::A, true);
    clock.Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.6f);      // the keys' -0.05 is smaller
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);  // the raw keys' -1 is larger
    clock.Steps(20);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -1.0f);

    queue->Push(InputEvent::MakeAxis(0, InputAxis::Vertical, 7.0f));  // out of range: clamped
    clock.Step();
    EXPECT_FLOAT_EQ(Input::GetAxis(InputAxis::Vertical), 1.0f);
}

TEST_F(InputStateTest, UnknownAxisNameReadsZeroAndSaysSoOnce) {
    LogCapture log;
    EXPECT_EQ(Input::GetAxis("Horizontl"), 0.0f);
    EXPECT_EQ(Input::GetAxisRaw("Horizontl"), 0.0f);
    EXPECT_EQ(log.Count(LogLevel::Error, "Horizontl"), 1u);
}

TEST_F(InputStateTest, MouseIsFingerZeroWithPointerEvents) {
    MouseMove(10, 20);  // hovering: position only
    clock.Step();
    EXPECT_EQ(Input::mousePosition(), glm::vec2(10, 20));
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(Input::PointerEvents().empty());

    Mouse(true, 100, 200);
    clock.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_EQ(t.position, glm::vec2(100, 200));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    ASSERT_EQ(Input::PointerEvents().size(), 1u);
    EXPECT_EQ(Input::PointerEvents()[0], (PointerEvent{PointerEventType::Down, 0, {100, 200}, clock.now}));

    clock.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_TRUE(Input::PointerEvents().empty());
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));

    MouseMove(110, 200);
    MouseMove(130, 190);
    clock.Step();
    t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    EXPECT_EQ(t.position, glm::vec2(130, 190));
    EXPECT_EQ(t.deltaPosition, glm::vec2(30, -10));  // since the frame began, not since the last move
    ASSERT_EQ(Input::PointerEvents().size(), 2u);
    EXPECT_EQ(Input::PointerEvents()[1].type, PointerEventType::Move);

    Mouse(false, 130, 190);
    clock.Step();
    ASSERT_EQ(Input::touchCount(), 1);  // the ended touch is still seen in its frame
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    ASSERT_EQ(Input::PointerEvents().size(), 1u);
    EXPECT_EQ(Input::PointerEvents()[0].type, PointerEventType::Up);
    clock.Step();
    EXPECT_EQ(Input::touchCount(), 0);

    // Right and middle buttons are buttons only.
    queue->Push(InputEvent::MakeMouseButton(0, 1, true, {5, 5}));
    clock.Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(Input::PointerEvents().empty());
}

TEST_F(InputStateTest, TapWithinOneFrameIsSeenBeganThenEnded) {
    Finger(PointerEventType::Down, 0, 50, 60);
    Finger(PointerEventType::Up, 0, 52, 61);
    clock.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    ASSERT_EQ(Input::PointerEvents().size(), 2u);
    EXPECT_EQ(Input::PointerEvents()[1].type, PointerEventType::Up);
    clock.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Ended);
    EXPECT_EQ(t.position, glm::vec2(52, 61));
    EXPECT_EQ(t.deltaPosition, glm::vec2(2, 1));
    EXPECT_TRUE(Input::PointerEvents().empty());
    clock.Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputStateTest, FingersOnATouchScreen) {
    Finger(PointerEventType::Down, 0, 10, 10);
    clock.Step();
    EXPECT_TRUE(Input::touchSupported());
    EXPECT_TRUE(Input::GetMouseButtonDown(0));  // the first finger is the mouse for mouse readers
    Finger(PointerEventType::Down, 1, 300, 300);
    Finger(PointerEventType::Move, 0, 20, 15);
    clock.Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    EXPECT_EQ(Input::mousePosition(), glm::vec2(20, 15));  // follows the first finger, not the second

    // Events for fingers that are not down are ignored; a second down of a held finger too.
    Finger(PointerEventType::Move, 7, 1, 1);
    Finger(PointerEventType::Down, 1, 1, 1);
    clock.Step();
    EXPECT_EQ(Input::touchCount(), 2);
    EXPECT_TRUE(Input::PointerEvents().empty());

    // The real mouse on a touch screen is pointer -1 and no touch.
    Finger(PointerEventType::Up, 0, 20, 15);
    Mouse(true, 400, 400);
    clock.Step();
    ASSERT_EQ(Input::PointerEvents().size(), 2u);
    EXPECT_EQ(Input::PointerEvents()[1].fingerId, -1);
    EXPECT_EQ(Input::touchCount(), 2);  // finger 0 ending, finger 1 held

    LogCapture log;
    EXPECT_EQ(Input::GetTouch(5).fingerId, -1);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST_F(InputStateTest, FocusLossLetsGoOfEverythingAndTellsListeners) {
    std::vector<std::string> heard;
    int focusId = Input::AddFocusListener([&](bool f) { heard.push_back(f ? "focus" : "blur"); });
    Input::AddPauseListener([&](bool p) { heard.push_back(p ? "pause" : "resume"); });

    Key(KeyCode::RightArrow, true);
    Mouse(true, 100, 100);
    queue->Push(InputEvent::MakeAxis(0, InputAxis::Vertical, -0.5f));
    clock.Steps(10);
    ASSERT_GT(Input::GetAxis("Horizontal"), 0.0f);

    queue->Push(InputEvent::MakeFocus(0, false));
    clock.Step();
    EXPECT_FALSE(Input::hasFocus());
    EXPECT_FALSE(Input::GetKey(KeyCode::RightArrow));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::RightArrow));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    ASSERT_EQ(Input::PointerEvents().size(), 1u);
    EXPECT_EQ(Input::PointerEvents()[0].type, PointerEventType::Cancel);
    // The mouse button that was down before is not still down for a later release.
    Mouse(false, 100, 100);
    clock.Step();
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::PointerEvents().empty());

    queue->Push(InputEvent::MakeFocus(0, false));  // no change, no notice
    queue->Push(InputEvent::MakePause(0, true));
    queue->Push(InputEvent::MakePause(0, false));
    queue->Push(InputEvent::MakeFocus(0, true));
    clock.Step();
    EXPECT_EQ(heard, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));

    Input::RemoveListener(focusId);
    queue->Push(InputEvent::MakeFocus(0, false));
    clock.Step();
    EXPECT_EQ(heard.size(), 4u);
}

TEST_F(InputStateTest, QuitTextScrollAndVibration) {
    queue->Push(InputEvent::MakeText(0, "ab"));
    queue->Push(InputEvent::MakeText(0, "\xC3\xA9"));
    queue->Push(InputEvent::MakeScroll(0, {0, 1}));
    queue->Push(InputEvent::MakeScroll(0, {0, 2}));
    queue->Push(InputEvent::MakeQuit(0));
    clock.Step();
    EXPECT_EQ(Input::inputString(), "ab\xC3\xA9");
    EXPECT_EQ(Input::mouseScrollDelta(), glm::vec2(0, 3));
    EXPECT_TRUE(Input::quitRequested());
    clock.Step();
    EXPECT_EQ(Input::inputString(), "");
    EXPECT_EQ(Input::mouseScrollDelta(), glm::vec2(0, 0));
    EXPECT_TRUE(Input::quitRequested());  // stays until cleared
    Input::ClearQuitRequest();
    EXPECT_FALSE(Input::quitRequested());

    Input::Vibrate();
    Input::Vibrate();
    EXPECT_EQ(Input::vibrationCount(), 2);
}

TEST(KeyCodeTest, NamesRoundTrip) {
    for (std::size_t i = 0; i < kKeyCodeCount; ++i) {
        auto key = static_cast<KeyCode>(i);
        EXPECT_EQ(KeyCodeFromName(KeyCodeName(key)), key) << KeyCodeName(key);
    }
    EXPECT_EQ(KeyCodeName(KeyCode::UpArrow), "UpArrow");
    EXPECT_EQ(KeyCodeFromName("F12"), KeyCode::F12);
    EXPECT_EQ(KeyCodeName(KeyCode::X), "X") << "the letter the key list's own macro parameter once shadowed";
    EXPECT_EQ(KeyCodeFromName("space"), std::nullopt);  // names are case-sensitive
}

}  // namespace
