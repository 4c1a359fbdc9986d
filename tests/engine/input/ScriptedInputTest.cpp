// Scripted playback: events land in the first frame whose time since the script started has
// reached theirs, in list order, whatever the frame length.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "tests/engine/input/InputTestSupport.h"

using namespace engine;

namespace {

class ScriptedInputTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }

    // The frame (1 = the script's first) in which the key goes down, or 0 within `limit` frames.
    static int FrameOfKeyDown(inputtest::Clock& clock, KeyCode key, int limit) {
        for (int i = 1; i <= limit; ++i) {
            clock.Step();
            if (Input::GetKeyDown(key)) return i;
        }
        return 0;
    }
};

TEST_F(ScriptedInputTest, EventsLandInTheFrameTheirTimeIsReached) {
    struct Case {
        float frame;
        double t;
        int expectedFrame;
    };
    // Frame 1 is at 0 s since the start; frame n at (n-1) frames.
    for (const Case& c : {Case{1.0f / 60, 0.0, 1}, Case{1.0f / 60, 0.5, 31}, Case{1.0f / 60, 0.51, 32},
                          Case{1.0f / 30, 0.5, 16}, Case{0.1f, 1.0, 11}, Case{0.1f, 0.95, 11}}) {
        Input::Reset();
        inputtest::Clock clock;
        clock.frame = c.frame;
        clock.Steps(7);  // the script starts later than the clock: its times are its own
        Input::SetBackend(std::make_unique<ScriptedInput>(
            std::vector<InputEvent>{InputEvent::MakeKey(c.t, KeyCode::Space, true)}));
        EXPECT_EQ(FrameOfKeyDown(clock, KeyCode::Space, 200), c.expectedFrame)
            << "frame " << c.frame << " t " << c.t;
    }
}

TEST_F(ScriptedInputTest, OrderIsByTimeThenAsGiven) {
    auto script = std::make_unique<ScriptedInput>(std::vector<InputEvent>{
        InputEvent::MakeKey(0.1, KeyCode::B, true), InputEvent::MakeKey(0.0, KeyCode::A, true),
        InputEvent::MakeKey(0.0, KeyCode::A, false),  // same time as the press: after it
    });
    ScriptedInput* s = script.get();
    Input::SetBackend(std::move(script));
    inputtest::Clock clock;
    clock.Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
    EXPECT_FALSE(Input::GetKey(KeyCode::A));
    EXPECT_FALSE(s->finished());
    EXPECT_DOUBLE_EQ(s->duration(), 0.1);

    clock.Steps(6);  // 0.1 s since the start
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::B));
    EXPECT_TRUE(s->finished());

    // Added while playing: a time already past lands in the next frame, a later one on time.
    s->Add(InputEvent::MakeKey(0.0, KeyCode::C, true));
    s->Add(InputEvent::MakeKey(s->elapsed() + 0.05, KeyCode::D, true));
    clock.Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::C));
    EXPECT_FALSE(Input::GetKey(KeyCode::D));
    clock.Step();
    EXPECT_FALSE(Input::GetKey(KeyCode::D));
    clock.Step();  // 0.05 s (three frames) after it was added
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::D));
}

TEST_F(ScriptedInputTest, ScriptedDragOfTheJoystickFinger) {
    Input::SetBackend(std::make_unique<ScriptedInput>(std::vector<InputEvent>{
        InputEvent::MakePointer(0.0, PointerEventType::Down, 0, {540, 350}),
        InputEvent::MakePointer(0.1, PointerEventType::Move, 0, {640, 350}),
        InputEvent::MakePointer(0.2, PointerEventType::Up, 0, {640, 350}),
    }));
    inputtest::Clock clock;
    clock.frame = 0.05f;
    std::vector<std::string> seen;
    for (int i = 0; i < 6; ++i) {
        clock.Step();
        std::string frame;
        for (int t = 0; t < Input::touchCount(); ++t) frame += std::to_string(int(Input::GetTouch(t).phase));
        seen.push_back(frame);
    }
    // Began, Stationary, Moved, Stationary, Ended, gone.
    EXPECT_EQ(seen, (std::vector<std::string>{"0", "2", "1", "2", "3", ""}));
}

}  // namespace
