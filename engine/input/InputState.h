// The input of one frame, built from the raw events a back end delivers: keys held, pressed and
// released this frame, the two axes, mouse buttons and position, touches with their phases, and the
// pointer events the UI consumes. Knows nothing of SDL or scripts; the Input facade owns one.
//
// Rules it keeps:
// - Presses, releases, pointer events, typed text and scroll are this frame's only: BeginFrame
//   forgets them.
// - Axes: keys (arrows and WASD) move a digital axis toward -1/0/+1 at `sensitivity` units a
//   second and back to 0 at `gravity`; pressing the opposite way snaps through 0 first. An analog
//   value (stick, script) is used as it stands. The axis reads the larger of the two by magnitude;
//   the raw axis reads the keys as exactly -1/0/+1.
// - With no touch screen (no finger event seen yet), the left mouse button is finger 0: a touch
//   and pointer events with fingerId 0. Once fingers have been seen the mouse gives pointer events
//   with fingerId -1 and no touch. The first finger down also drives mouse button 0 and the mouse
//   position, so code that reads the mouse works on a touch screen.
// - A touch that begins and ends in the same frame is seen as Began in that frame and Ended in the
//   next, so no tap is lost. The pointer events of that frame still hold both the down and the up.
// - Losing the focus or pausing releases every key and button (their releases read as this
//   frame's), cancels every touch (pointer Cancel events) and zeroes the axes, so nothing sticks.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/input/InputEvent.h"

namespace engine {

class InputState : public InputSink {
public:
    static constexpr int kMouseButtons = 3;
    float sensitivity = 3.0f;  // key axis units per second toward the pressed direction
    float gravity = 3.0f;      // key axis units per second back to 0

    // Starts the frame at `unscaledTime`: forgets the last frame's presses and events, settles the
    // touches (ended ones leave, the rest become Stationary until they move).
    void BeginFrame(double unscaledTime);
    void Deliver(const InputEvent& event) override;
    // After the frame's events: advances the key axes by the frame's length.
    void UpdateAxes(float unscaledDeltaTime);
    // Everything back to the state of a fresh start.
    void Reset();

    bool GetKey(KeyCode key) const { return Flag(_held, key); }
    bool GetKeyDown(KeyCode key) const { return Flag(_pressed, key); }
    bool GetKeyUp(KeyCode key) const { return Flag(_released, key); }
    bool anyKey() const;
    bool anyKeyDown() const;

    float GetAxis(InputAxis axis) const;
    float GetAxisRaw(InputAxis axis) const;

    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    glm::vec2 mousePosition() const { return _mousePosition; }
    glm::vec2 mouseScrollDelta() const { return _scroll; }

    int touchCount() const { return static_cast<int>(_touches.size()); }
    const Touch& GetTouch(int index) const { return _touches[index].touch; }
    bool touchSupported() const { return _touchScreenSeen; }

    const std::vector<PointerEvent>& pointerEvents() const { return _pointerEvents; }
    const std::string& inputString() const { return _text; }

    bool hasFocus() const { return _hasFocus; }
    bool isPaused() const { return _paused; }
    bool quitRequested() const { return _quitRequested; }
    void ClearQuitRequest() { _quitRequested = false; }

    // Focus and pause changes of this frame, in order (kind Focus or Pause, with its flag).
    struct Notice {
        InputEventKind kind;
        bool flag;
    };
    const std::vector<Notice>& notices() const { return _notices; }

private:
    using KeyFlags = std::array<bool, kKeyCodeCount>;
    static bool Flag(const KeyFlags& flags, KeyCode key) {
        auto i = static_cast<std::size_t>(key);
        return i < flags.size() && flags[i];
    }
    struct TouchSlot {
        Touch touch;
        glm::vec2 frameStart{0.0f};  // where it was when the frame began
        bool endPending = false;     // ended in the frame it began: shown as ended next frame
        TouchPhase pendingPhase = TouchPhase::Ended;
        glm::vec2 pendingPosition{0.0f};
        bool Live() const {
            return !endPending && touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled;
        }
    };

    void OnKey(KeyCode key, bool down);
    void OnMouseButton(int button, bool down, glm::vec2 position);
    void OnMouseMove(glm::vec2 position);
    void OnFinger(PointerEventType type, int fingerId, glm::vec2 position);
    // A pointer change; with `touch` it also moves the touch of that finger.
    void PointerChange(PointerEventType type, int fingerId, glm::vec2 position, bool touch);
    void SetButton(int button, bool down);
    void ReleaseEverything();
    TouchSlot* FindLive(int fingerId);
    float KeysAxis(std::size_t axis) const;  // -1, 0 or +1 from the keys held

    KeyFlags _held{}, _pressed{}, _released{};
    std::array<bool, kMouseButtons> _buttonHeld{}, _buttonPressed{}, _buttonReleased{};
    bool _mouseLeftPhysical = false;  // the real left button (not a finger standing in for it)
    int _mouseFinger = -1;            // the finger that drives mouse button 0, or -1
    glm::vec2 _mousePosition{0.0f};
    glm::vec2 _scroll{0.0f};
    std::array<float, static_cast<std::size_t>(InputAxis::Count_)> _analog{}, _keyAxis{};
    std::vector<TouchSlot> _touches;
    std::vector<PointerEvent> _pointerEvents;
    std::vector<Notice> _notices;
    std::string _text;
    double _frameTime = 0.0;
    bool _touchScreenSeen = false;
    bool _hasFocus = true;
    bool _paused = false;
    bool _quitRequested = false;
};

}  // namespace engine
