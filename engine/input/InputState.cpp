/*
 * Folds a stream of raw events into the state that one frame of the game reads. BeginFrame clears
 * what belongs to the last frame, Deliver then takes the new events one at a time, and UpdateAxes
 * comes after them because it works from the keys held by then. The handlers behind Deliver change
 * shared state through OnKey, SetButton and PointerChange, so real input and the forced release on
 * focus loss or pause follow the same path. Held flags, live touches and analog values carry over
 * between frames.
 */
#include "engine/input/InputState.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Lands exactly on the target once it is within one step, so it cannot overshoot: 0.9 toward 1
// with step 0.2 gives 1, not 1.1. The step must not be negative.
float MoveTowards(float value, float target, float step) {
    if (std::fabs(target - value) <= step) return target;
    return value + (target > value ? step : -step);
}

// The keys that move each axis: (positive, negative) pairs.
struct AxisKeys {
    KeyCode positive[2];
    KeyCode negative[2];
};
// Indexed by the InputAxis value, so the rows must stay in the enum's order.
constexpr AxisKeys kAxisKeys[] = {
    {{KeyCode::RightArrow, KeyCode::D}, {KeyCode::LeftArrow, KeyCode::A}},  // Horizontal
    {{KeyCode::UpArrow, KeyCode::W}, {KeyCode::DownArrow, KeyCode::S}},     // Vertical
};

}  // namespace

// Assigning a fresh object also puts sensitivity and gravity back to their defaults.
void InputState::Reset() {
    *this = InputState{};
}

void InputState::BeginFrame(double unscaledTime) {
    _frameTime = unscaledTime;
    _pressed.fill(false);
    _released.fill(false);
    _buttonPressed.fill(false);
    _buttonReleased.fill(false);
    _scroll = glm::vec2(0.0f);
    _text.clear();
    _pointerEvents.clear();
    _notices.clear();

    // Must run before the loop below: that loop turns pending ends into Ended or Canceled, and
    // those have to survive this frame to be read.
    std::erase_if(_touches, [](const TouchSlot& s) {
        return !s.endPending && (s.touch.phase == TouchPhase::Ended || s.touch.phase == TouchPhase::Canceled);
    });
    for (TouchSlot& s : _touches) {
        // A touch that began at x 10 and lifted at x 14 in one frame shows here as ended at 14
        // with a delta of 4.
        if (s.endPending) {
            s.endPending = false;
            s.touch.phase = s.pendingPhase;
            s.touch.deltaPosition = s.pendingPosition - s.touch.position;
            s.touch.position = s.pendingPosition;
        } else {
            s.touch.phase = TouchPhase::Stationary;
            s.touch.deltaPosition = glm::vec2(0.0f);
        }
        s.frameStart = s.touch.position;
    }
}

void InputState::Deliver(const InputEvent& e) {
    switch (e.kind) {
        case InputEventKind::Key:
            OnKey(e.key, e.down);
            break;
        case InputEventKind::Axis:
            // Count_ and beyond would index past the array. NaN passes through clamp unchanged, so
            // non-finite values become 0 first.
            if (e.axis < InputAxis::Count_)
                _analog[static_cast<std::size_t>(e.axis)] =
                    std::isfinite(e.value) ? std::clamp(e.value, -1.0f, 1.0f) : 0.0f;
            break;
        case InputEventKind::MouseButton:
            OnMouseButton(e.id, e.down, e.position);
            break;
        case InputEventKind::MouseMove:
            OnMouseMove(e.position);
            break;
        case InputEventKind::Scroll:
            // Several scroll events in one frame add up.
            _scroll += e.position;
            break;
        case InputEventKind::Pointer:
            OnFinger(e.pointer, e.id, e.position);
            break;
        case InputEventKind::Text:
            _text += e.text;
            break;
        case InputEventKind::Focus:
            // Repeating the current state releases nothing and adds no notice.
            if (e.flag == _hasFocus) break;
            _hasFocus = e.flag;
            if (!e.flag) ReleaseEverything();
            _notices.push_back({InputEventKind::Focus, e.flag});
            break;
        case InputEventKind::Pause:
            if (e.flag == _paused) break;
            _paused = e.flag;
            if (e.flag) ReleaseEverything();
            _notices.push_back({InputEventKind::Pause, e.flag});
            break;
        case InputEventKind::Quit:
            // Stays set across frames until ClearQuitRequest or Reset.
            _quitRequested = true;
            break;
    }
}

// Only a change of the held flag counts, so a repeated down is not a second press. A key tapped
// within one frame reads as both pressed and released, though no longer held.
void InputState::OnKey(KeyCode key, bool down) {
    auto i = static_cast<std::size_t>(key);
    if (key == KeyCode::None || i >= kKeyCodeCount) return;
    if (down && !_held[i]) {
        _held[i] = true;
        _pressed[i] = true;
    } else if (!down && _held[i]) {
        _held[i] = false;
        _released[i] = true;
    }
}

// Shared by the real buttons and the finger that stands in for button 0, with the same change-only
// rule as OnKey.
void InputState::SetButton(int button, bool down) {
    if (button < 0 || button >= kMouseButtons) return;
    if (down && !_buttonHeld[button]) {
        _buttonHeld[button] = true;
        _buttonPressed[button] = true;
    } else if (!down && _buttonHeld[button]) {
        _buttonHeld[button] = false;
        _buttonReleased[button] = true;
    }
}

void InputState::OnMouseButton(int button, bool down, glm::vec2 position) {
    if (button < 0 || button >= kMouseButtons) return;
    _mousePosition = position;
    // Only the left button makes pointer events.
    if (button != 0) {
        SetButton(button, down);
        return;
    }
    if (down == _mouseLeftPhysical) return;  // a repeated down or an up without a down
    _mouseLeftPhysical = down;
    // While a finger drives button 0, the real button leaves it alone, but its pointer events
    // still go out.
    if (_mouseFinger < 0) SetButton(0, down);
    if (_touchScreenSeen)
        PointerChange(down ? PointerEventType::Down : PointerEventType::Up, -1, position, false);
    else
        PointerChange(down ? PointerEventType::Down : PointerEventType::Up, 0, position, true);
}

void InputState::OnMouseMove(glm::vec2 position) {
    _mousePosition = position;
    // Moving with no button down changes the position only.
    if (!_mouseLeftPhysical) return;
    PointerChange(PointerEventType::Move, _touchScreenSeen ? -1 : 0, position, !_touchScreenSeen);
}

void InputState::OnFinger(PointerEventType type, int fingerId, glm::vec2 position) {
    if (fingerId < 0) return;  // -1 is the mouse's id on a touch screen
    if (!_touchScreenSeen) {
        // The first real finger: the mouse stops standing in for one. A mouse drag under way ends.
        _touchScreenSeen = true;
        // Ending the mouse's touch frees id 0. Otherwise a real finger with id 0 would look
        // already down and its Down would be dropped.
        if (_mouseLeftPhysical && FindLive(0))
            PointerChange(PointerEventType::Cancel, 0, _mousePosition, true);
    }
    bool live = FindLive(fingerId) != nullptr;
    if (type == PointerEventType::Down ? live : !live) return;  // a down twice, or a move/up of no touch
    PointerChange(type, fingerId, position, true);
    // The first finger down drives mouse button 0 and the mouse position.
    if (type == PointerEventType::Down && _mouseFinger < 0 && !_mouseLeftPhysical) {
        _mouseFinger = fingerId;
        SetButton(0, true);
    }
    // Runs for the Down itself too, so the mouse position is right in the frame of the press.
    // After this finger lifts, fingers already down do not take over; only a new Down does.
    if (fingerId == _mouseFinger) {
        _mousePosition = position;
        if (type == PointerEventType::Up || type == PointerEventType::Cancel) {
            _mouseFinger = -1;
            SetButton(0, false);
        }
    }
}

// Ended slots stay in the list until a later BeginFrame, so an id can occur twice; only the live
// one is returned. The pointer is invalid once _touches grows.
InputState::TouchSlot* InputState::FindLive(int fingerId) {
    for (TouchSlot& s : _touches)
        if (s.touch.fingerId == fingerId && s.Live()) return &s;
    return nullptr;
}

void InputState::PointerChange(PointerEventType type, int fingerId, glm::vec2 position, bool touch) {
    // Recorded before the touch is looked at, so the pointer event goes out even when the touch's
    // own end is put off.
    _pointerEvents.push_back(PointerEvent{type, fingerId, position, _frameTime});
    if (!touch) return;
    if (type == PointerEventType::Down) {
        if (FindLive(fingerId)) return;
        TouchSlot slot;
        slot.touch = Touch{fingerId, position, glm::vec2(0.0f), TouchPhase::Began};
        slot.frameStart = position;
        _touches.push_back(slot);
        return;
    }
    TouchSlot* s = FindLive(fingerId);
    if (!s) return;
    bool ending = type == PointerEventType::Up || type == PointerEventType::Cancel;
    TouchPhase endPhase = type == PointerEventType::Up ? TouchPhase::Ended : TouchPhase::Canceled;
    // Keeps Began visible for this frame. The slot stops being live at once, so the same id can go
    // down again.
    if (ending && s->touch.phase == TouchPhase::Began) {
        s->endPending = true;
        s->pendingPhase = endPhase;
        s->pendingPosition = position;
        return;
    }
    s->touch.position = position;
    // Measured from the frame's start, not the last event: from 10, moves to 12 and then 15 give
    // 5.
    s->touch.deltaPosition = position - s->frameStart;
    // A move in the frame the touch began leaves the phase at Began.
    if (ending)
        s->touch.phase = endPhase;
    else if (s->touch.phase != TouchPhase::Began)
        s->touch.phase = TouchPhase::Moved;
}

void InputState::ReleaseEverything() {
    for (std::size_t i = 0; i < kKeyCodeCount; ++i) OnKey(static_cast<KeyCode>(i), false);
    for (int b = 0; b < kMouseButtons; ++b) SetButton(b, false);
    // On a touch screen the mouse has no touch slot, so the loop below would not cancel its
    // pointer.
    if (_mouseLeftPhysical && _touchScreenSeen)
        PointerChange(PointerEventType::Cancel, -1, _mousePosition, false);
    _mouseLeftPhysical = false;
    _mouseFinger = -1;
    // A Cancel never adds a slot, so the reference stays valid during the call.
    for (std::size_t i = 0; i < _touches.size(); ++i) {
        TouchSlot& s = _touches[i];
        if (s.Live()) PointerChange(PointerEventType::Cancel, s.touch.fingerId, s.touch.position, true);
    }
    _analog.fill(0.0f);
    _keyAxis.fill(0.0f);
}

void InputState::UpdateAxes(float dt) {
    // A negative step would move away from the target. With 0 as the first argument, a NaN length
    // also becomes 0.
    dt = std::max(0.0f, dt);
    for (std::size_t a = 0; a < _keyAxis.size(); ++a) {
        float target = KeysAxis(a);
        float& v = _keyAxis[a];
        if (target != 0.0f) {
            // At 0.6 with the opposite key held, a 0.1 s frame at sensitivity 3 gives -0.3 instead
            // of 0.3.
            if (v != 0.0f && (v > 0.0f) != (target > 0.0f)) v = 0.0f;  // snap through zero
            v = MoveTowards(v, target, sensitivity * dt);
        } else {
            v = MoveTowards(v, 0.0f, gravity * dt);
        }
    }
}

// Opposite keys cancel to 0, and two keys for the same direction count once.
float InputState::KeysAxis(std::size_t a) const {
    const AxisKeys& k = kAxisKeys[a];
    return (GetKey(k.positive[0]) || GetKey(k.positive[1]) ? 1.0f : 0.0f) -
           (GetKey(k.negative[0]) || GetKey(k.negative[1]) ? 1.0f : 0.0f);
}

float InputState::GetAxis(InputAxis axis) const {
    auto a = static_cast<std::size_t>(axis);
    if (a >= _keyAxis.size()) return 0.0f;
    // On equal magnitude the keys win.
    return std::fabs(_analog[a]) > std::fabs(_keyAxis[a]) ? _analog[a] : _keyAxis[a];
}

// Reads the held keys directly, so it does not wait for UpdateAxes.
float InputState::GetAxisRaw(InputAxis axis) const {
    auto a = static_cast<std::size_t>(axis);
    if (a >= _keyAxis.size()) return 0.0f;
    float keys = KeysAxis(a);
    return std::fabs(_analog[a]) > std::fabs(keys) ? _analog[a] : keys;
}

bool InputState::anyKey() const {
    return std::find(_held.begin(), _held.end(), true) != _held.end() ||
           std::find(_buttonHeld.begin(), _buttonHeld.end(), true) != _buttonHeld.end();
}

bool InputState::anyKeyDown() const {
    return std::find(_pressed.begin(), _pressed.end(), true) != _pressed.end() ||
           std::find(_buttonPressed.begin(), _buttonPressed.end(), true) != _buttonPressed.end();
}

bool InputState::GetMouseButton(int button) const {
    return button >= 0 && button < kMouseButtons && _buttonHeld[button];
}
bool InputState::GetMouseButtonDown(int button) const {
    return button >= 0 && button < kMouseButtons && _buttonPressed[button];
}
bool InputState::GetMouseButtonUp(int button) const {
    return button >= 0 && button < kMouseButtons && _buttonReleased[button];
}

}  // namespace engine
