// One raw input event as a back end delivers it: what the SDL back end reads from the system, what
// a script or replay file holds, what the recorder writes. The input state turns a frame's events
// into keys held and pressed, axes, touches and pointer events.
#pragma once

#include <glm/vec2.hpp>

#include <string>

#include "engine/input/InputTypes.h"
#include "engine/input/KeyCode.h"

namespace engine {

enum class InputEventKind : unsigned char {
    Key,          // key, down
    Axis,         // axis, value: an analog value (stick or script), dead zone already applied
    MouseButton,  // id = button (0 left, 1 right, 2 middle), down, position
    MouseMove,    // position
    Scroll,       // position = wheel delta (x, y), y positive away from the user
    Pointer,      // a finger: pointer = down/move/up/cancel, id = fingerId, position
    Text,         // text: UTF-8 typed this frame (for text fields)
    Focus,        // flag = the application has the focus
    Pause,        // flag = the application is paused (minimised, sent to the background)
    Quit,         // the user asked to close the application
};

struct InputEvent {
    double t = 0.0;  // scripts and replays: unscaled seconds since the script started
    InputEventKind kind = InputEventKind::Key;
    KeyCode key = KeyCode::None;
    InputAxis axis = InputAxis::Horizontal;
    PointerEventType pointer = PointerEventType::Down;
    bool down = false;
    bool flag = false;
    int id = 0;
    float value = 0.0f;
    glm::vec2 position{0.0f};
    std::string text;

    bool operator==(const InputEvent&) const = default;

    static InputEvent MakeKey(double t, KeyCode key, bool down);
    static InputEvent MakeAxis(double t, InputAxis axis, float value);
    static InputEvent MakeMouseButton(double t, int button, bool down, glm::vec2 position);
    static InputEvent MakeMouseMove(double t, glm::vec2 position);
    static InputEvent MakeScroll(double t, glm::vec2 delta);
    static InputEvent MakePointer(double t, PointerEventType type, int fingerId, glm::vec2 position);
    static InputEvent MakeText(double t, std::string text);
    static InputEvent MakeFocus(double t, bool focused);
    static InputEvent MakePause(double t, bool paused);
    static InputEvent MakeQuit(double t);
};

// Where a back end delivers its events.
class InputSink {
public:
    virtual ~InputSink() = default;
    virtual void Deliver(const InputEvent& event) = 0;
};

// A source of input, pumped once a frame by Input::BeginFrame.
class InputBackend {
public:
    virtual ~InputBackend() = default;
    // Delivers to `sink`, in order, every event that belongs to the frame beginning at
    // `unscaledTime` (seconds, Time::unscaledTime).
    virtual void Pump(InputSink& sink, double unscaledTime) = 0;
};

}  // namespace engine
