// The SDL back end with synthetic SDL events (no display needed: it uses only SDL's event and
// controller subsystems), and its mapping tables.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/SdlInput.h"
#include "tests/engine/input/InputTestSupport.h"

using namespace engine;

namespace {

// Feeds hand-made events through SDL's own queue and checks what Input reports after a frame. A
// test pushes events with the static helpers, calls clock.Step() to have them taken in, and then
// reads Input. Input is global state, so it is reset before and after each fixture test, and SetUp
// hands it a fresh back end. The mapping test at the end needs no fixture, since it calls static
// conversion functions directly.
class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        auto sdl = std::make_unique<SdlInput>();
        // The raw pointer has to be taken before the std::move below, which leaves sdl empty; the
        // calls through sdl must come before it for the same reason.
        backend = sdl.get();
        ASSERT_TRUE(sdl->ready());
        sdl->SetFallbackScreenSize(1280, 720);
        Input::SetBackend(std::move(sdl));
        clock.Step();  // drop whatever SDL queued at start
    }
    void TearDown() override { Input::Reset(); }

    // SDL_PushEvent answers 1 when the event was queued, 0 when a filter dropped it and a negative
    // number on error, so the check also catches a filtered event. A failed ASSERT here leaves
    // only this helper, not the calling test.
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    static void Key(SDL_Keycode sym, bool down, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat;
        e.key.keysym.sym = sym;
        Push(e);
    }
    // The zeroed event keeps windowID 0, which names no window, so positions are converted with
    // the fallback size from SetUp. Passing SDL_TOUCH_MOUSEID as which marks the event as one SDL
    // derived from a touch.
    static void MouseButton(bool down, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = which;
        e.button.x = x;
        e.button.y = y;
        Push(e);
    }
    static void MouseMotion(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        Push(e);
    }
    // Positions are fractions of the screen from 0 to 1, with y growing downward, unlike the pixel
    // coordinates of the mouse helpers.
    static void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Push(e);
    }
    static void Stick(Uint8 axis, Sint16 value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = axis;
        e.caxis.value = value;
        Push(e);
    }
    static void Window(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        Push(e);
    }

    SdlInput* backend = nullptr;
    inputtest::Clock clock;
};

TEST_F(SdlInputTest, KeysAndWasdDriveTheAxes) {
    Key(SDLK_RIGHT, true);
    Key(SDLK_w, true);
    clock.Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::RightArrow));
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 1.0f);

    Key(SDLK_RIGHT, true, /*repeat=*/true);  // the system's key repeat is no new press
    clock.Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::RightArrow));
    EXPECT_TRUE(Input::GetKey(KeyCode::RightArrow));

    Key(SDLK_RIGHT, false);
    Key(SDLK_ESCAPE, true);
    clock.Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::RightArrow));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
}

TEST_F(SdlInputTest, MouseBecomesBottomLeftPixelsAndFingerZero) {
    MouseButton(true, 100, 50);
    clock.Step();
    // SDL counts y from the top and Input from the bottom: 720 - 50 = 670.
    EXPECT_EQ(Input::mousePosition(), glm::vec2(100, 670));  // no window: flipped with the fallback height
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    ASSERT_EQ(Input::PointerEvents().size(), 1u);
    EXPECT_EQ(Input::PointerEvents()[0].type, PointerEventType::Down);

    // Moves within a frame merge into one; mouse events SDL makes up from touches are dropped.
    MouseMotion(110, 50);
    MouseMotion(120, 40);
    // Were this release not ignored, an Up event would join the list and the button would no
    // longer read as held below.
    MouseButton(false, 500, 500, SDL_TOUCH_MOUSEID);
    clock.Step();
    ASSERT_EQ(Input::PointerEvents().size(), 1u);
    EXPECT_EQ(Input::PointerEvents()[0], (PointerEvent{PointerEventType::Move, 0, {120, 680}, clock.now}));
    EXPECT_TRUE(Input::GetMouseButton(0));

    MouseButton(false, 120, 40);
    clock.Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // A released touch is still listed in the frame in which it ends.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(SdlInputTest, FingersGetSmallIdsAndPixelPositions) {
    // Scaled to 1280 x 720 and flipped: x is 0.5 * 1280 = 640 and y is (1 - 0.25) * 720 = 540. The
    // second finger's y of 1 is the bottom edge, so it becomes 0.
    Finger(SDL_FINGERDOWN, 9001, 0.5f, 0.25f);
    Finger(SDL_FINGERDOWN, 42, 0.0f, 1.0f);
    clock.Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(640, 540));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).position, glm::vec2(0, 0));

    // The first finger lifts; a new finger takes the lowest free id, 0.
    Finger(SDL_FINGERUP, 9001, 0.5f, 0.25f);
    // The lift gets a frame of its own, so the ended touch is gone and id 0 is free before the
    // next finger arrives.
    clock.Step();
    Finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f);
    Finger(SDL_FINGERMOTION, 42, 0.1f, 1.0f);
    clock.Step();
    std::vector<int> ids;
    for (int i = 0; i < Input::touchCount(); ++i) ids.push_back(Input::GetTouch(i).fingerId);
    // Touches are listed in order of arrival, not by id: finger 42 keeps id 1 and moves to the
    // front, and the new finger follows with id 0.
    EXPECT_EQ(ids, (std::vector<int>{1, 0}));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(128, 0));
}

TEST_F(SdlInputTest, LeftStickGivesTheAxesWithDeadZone) {
    Stick(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    // SDL's stick y grows downward, so the sign must be turned for up to give +1 on Vertical.
    Stick(SDL_CONTROLLER_AXIS_LEFTY, -32768);  // stick pushed up
    clock.Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.0f);
    Stick(SDL_CONTROLLER_AXIS_LEFTX, 3000);  // inside the dead zone
    clock.Step();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
}

TEST_F(SdlInputTest, WindowFocusMinimiseAndQuit) {
    std::vector<bool> focus;
    Input::AddFocusListener([&](bool f) { focus.push_back(f); });
    // Focus and pause are separate states: losing focus clears the first, minimising sets the
    // second.
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    Window(SDL_WINDOWEVENT_MINIMIZED);
    clock.Step();
    EXPECT_FALSE(Input::hasFocus());
    EXPECT_TRUE(Input::isPaused());
    Window(SDL_WINDOWEVENT_RESTORED);
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    clock.Step();
    EXPECT_TRUE(Input::hasFocus());
    EXPECT_FALSE(Input::isPaused());
    EXPECT_TRUE(Input::quitRequested());
    // The listener hears one call per focus change; minimising, restoring and quitting add none.
    EXPECT_EQ(focus, (std::vector<bool>{false, true}));
}

// Beside a window such as the renderer makes: positions come in that window's pixels.
TEST_F(SdlInputTest, MouseInAWindowUsesItsSize) {
    // The driver hint is read when the video subsystem starts, so it must be set before
    // SDL_InitSubSystem.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no offscreen video: " << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("input test", 0, 0, 640, 480, SDL_WINDOW_HIDDEN);
    if (!window) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        GTEST_SKIP() << "no window: " << SDL_GetError();
    }
    // Takes in whatever events creating the window queued, so that the next step sees just the
    // click.
    clock.Step();
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = SDL_GetWindowID(window);
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 10;
    e.button.y = 30;
    Push(e);
    clock.Step();
    // The window's height is used, 480 - 30 = 450; the fallback height would give 690. EXPECT
    // rather than ASSERT lets the clean-up below run even on a mismatch.
    EXPECT_EQ(Input::mousePosition(), glm::vec2(10, 450));
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(SdlInputMapping, KeysAndStickValues) {
    struct Case {
        SDL_Keycode sym;
        std::optional<KeyCode> key;
    };
    // Both ends of the letter, digit, function key and keypad runs are checked. The keypad needs
    // it most: SDL numbers KP_0 after KP_9, so counting upward from KP_0 would give wrong keys. An
    // SDL key with no KeyCode answers nullopt.
    for (const Case& c :
         {Case{SDLK_a, KeyCode::A}, Case{SDLK_z, KeyCode::Z}, Case{SDLK_0, KeyCode::Alpha0},
          Case{SDLK_9, KeyCode::Alpha9}, Case{SDLK_F1, KeyCode::F1}, Case{SDLK_F12, KeyCode::F12},
          Case{SDLK_KP_0, KeyCode::Keypad0}, Case{SDLK_KP_9, KeyCode::Keypad9},
          Case{SDLK_AC_BACK, KeyCode::Escape}, Case{SDLK_LSHIFT, KeyCode::LeftShift},
          Case{SDLK_RCTRL, KeyCode::RightControl}, Case{SDLK_RETURN, KeyCode::Return},
          Case{SDLK_F13, std::nullopt}, Case{SDLK_CAPSLOCK, std::nullopt}})
        EXPECT_EQ(SdlInput::KeyFromSdl(c.sym), c.key) << SDL_GetKeyName(c.sym);

    EXPECT_EQ(SdlInput::StickValue(0, 0.19f), 0.0f);
    EXPECT_EQ(SdlInput::StickValue(6000, 0.19f), 0.0f);  // 0.18: inside
    EXPECT_FLOAT_EQ(SdlInput::StickValue(32767, 0.19f), 1.0f);
    // The negative side reaches one step further than the positive one, yet the result must still
    // be exactly -1.
    EXPECT_FLOAT_EQ(SdlInput::StickValue(-32768, 0.19f), -1.0f);
    // The range outside the dead zone is stretched to 0..1, so values start from 0 at its edge
    // instead of jumping: (0.595 - 0.19) / (1 - 0.19) = 0.5.
    EXPECT_NEAR(SdlInput::StickValue(19496, 0.19f), 0.5f, 1e-3);  // 0.595 of the way: half of the live range
}

}  // namespace
