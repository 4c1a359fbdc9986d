// The input the game reads: keys, the axes "Horizontal" and "Vertical", mouse, touches, the pointer
// events of the UI, focus and pause notices, the quit request. A static facade over one InputState
// fed by one back end (SdlInput live, ScriptedInput for tests, demos and replays).
//
// The main loop calls, once per frame at the start of the frame (after Time has advanced):
//     Input::BeginFrame(Time::unscaledTime, Time::unscaledDeltaTime);
// which forgets last frame's presses and events, pumps the back end, dispatches focus and pause
// notices to the listeners and advances the key axes. Everything below then reads this frame's input.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputEvent.h"
#include "engine/input/InputTypes.h"
#include "engine/input/KeyCode.h"

namespace engine {

class InputState;

class Input {
public:
    // The back end pumped each frame; null leaves input idle. The previous one is destroyed.
    static void SetBackend(std::unique_ptr<InputBackend> backend);
    static InputBackend* backend();
    static void BeginFrame(double unscaledTime, float unscaledDeltaTime);
    // Back to a fresh start: no back end, no listeners, nothing held (tests).
    static void Reset();
    // Applies an event at once, as part of the current frame: a test can press a key or put a
    // finger down between frames and read it before the next BeginFrame. Focus and pause
    // listeners are not called for injected events; the polled flags change.
    static void Inject(const InputEvent& event);

    // "Horizontal" or "Vertical" in [-1, 1]; any other name answers 0 and logs one error per name.
    static float GetAxis(std::string_view axisName);
    static float GetAxisRaw(std::string_view axisName);
    static float GetAxis(InputAxis axis);
    static float GetAxisRaw(InputAxis axis);

    static bool GetKey(KeyCode key);      // held
    static bool GetKeyDown(KeyCode key);  // went down this frame
    static bool GetKeyUp(KeyCode key);    // went up this frame
    static bool anyKey();                 // any key or mouse button held
    static bool anyKeyDown();

    // Buttons: 0 left, 1 right, 2 middle. The first finger on a touch screen is button 0.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static glm::vec2 mousePosition();         // pixels, origin bottom-left
    static glm::vec2 mouseScrollDelta();      // wheel movement this frame
    static const std::string& inputString();  // UTF-8 text typed this frame

    // Touches of this frame; without a touch screen the left mouse button is finger 0.
    static int touchCount();
    static Touch GetTouch(int index);  // out of range: fingerId -1 and one error line
    static bool touchSupported();      // a finger has been seen
    // This frame's pointer events, in arrival order; valid until the next BeginFrame.
    static const std::vector<PointerEvent>& PointerEvents();

    // Focus and pause: polled, or listeners called from BeginFrame when they change (true =
    // focused / paused). Answers an id for RemoveListener.
    static bool hasFocus();
    static bool isPaused();
    static int AddFocusListener(std::function<void(bool)> listener);
    static int AddPauseListener(std::function<void(bool)> listener);
    static void RemoveListener(int id);

    // The window's close button or the system asked the application to quit (stays set).
    static bool quitRequested();
    static void ClearQuitRequest();

    // The platform back button is KeyCode::Escape. Vibration: desktop has none; the calls are
    // counted so that game tests can see them.
    static void Vibrate();
    static int vibrationCount();

    // The state itself, for tools that need more than the facade (and tests).
    static InputState& State();
};

}  // namespace engine
