/*
 * Builds input events, one factory per kind, each filling the time, the kind and the fields that
 * kind uses. The other fields keep their defaults; equality compares them too, so an event filled
 * by hand matches a factory's only if it leaves them alone. Some fields serve several kinds, so a
 * reader has to look at the kind first.
 */
#include "engine/input/InputEvent.h"

#include <utility>

namespace engine {

InputEvent InputEvent::MakeKey(double t, KeyCode key, bool down) {
    InputEvent e;
    e.t = t;
    e.kind = InputEventKind::Key;
    e.key = key;
    e.down = down;
    return e;
}

InputEvent InputEvent::MakeAxis(double t, InputAxis axis, float value) {
    InputEvent e;
    e.t = t;
    e.kind = InputEventKind::Axis;
    e.axis = axis;
    e.value = value;
    return e;
}

InputEvent InputEvent::MakeMouseButton(double t, int button, bool down, glm::vec2 position) {
    InputEvent e;
    e.t = t;
    e.kind = InputEventKind::MouseButton;
    // The same field carries the finger id in a Pointer event, so 0 means the left button only for
    // this kind.
    e.id = button;
    e.down = down;
    e.position = position;
    return e;
}

InputEvent InputEvent::MakeMouseMove(double t, glm::vec2 position) {
    InputEvent e;
    e.t = t;
    e.kind = InputEventKind::MouseMove;
    e.position = position;
    return e;
}

InputEvent InputEvent::MakeScroll(double t, glm::vec2 delta) {
    InputEvent e;
    e.t = t;
    e.kind = InputEventKind::Scroll;
    // Holds a movement here, not a place: (0, 1) is one unit of wheel away from the user.
    e.position = delta;
    return e;
}

InputEvent InputEvent::MakePointer(double t, PointerEventType type, int fingerId, glm::vec2 position) {
    InputEvent e;
    e.t = t;
    e.kind = InputEventKind::Pointer;
    e.pointer = type;
    e.id = fingerId;
    e.position = position;
    return e;
}

InputEvent InputEvent::MakeText(double t, std::string text) {
    InputEvent e;
    e.t = t;
    e.kind = InputEventKind::Text;
    e.text = std::move(text);
    return e;
}

InputEvent InputEvent::MakeFocus(double t, bool focused) {
    InputEvent e;
    e.t = t;
    e.kind = InputEventKind::Focus;
    e.flag = focused;
    return e;
}

InputEvent InputEvent::MakePause(double t, bool paused) {
    InputEvent e;
    e.t = t;
    e.kind = InputEventKind::Pause;
    e.flag = paused;
    return e;
}

InputEvent InputEvent::MakeQuit(double t) {
    InputEvent e;
    e.t = t;
    e.kind = InputEventKind::Quit;
    return e;
}

}  // namespace engine
