// The plain records of input: axes, touches and pointer events. Positions are in window pixels with
// the origin at the bottom-left corner (y grows upward), as the UI and the joystick expect.
#pragma once

#include <glm/vec2.hpp>

#include <optional>
#include <string_view>

namespace engine {

// The named input axes. "Horizontal": right +1, left -1. "Vertical": up +1, down -1.
enum class InputAxis : unsigned char { Horizontal, Vertical, Count_ };

std::string_view InputAxisName(InputAxis axis);
std::optional<InputAxis> InputAxisFromName(std::string_view name);

enum class TouchPhase : unsigned char { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen in the current frame. fingerId is small and stable for the touch's
// life: the lowest id not in use when the finger came down (the mouse is finger 0).
struct Touch {
    int fingerId = -1;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};  // movement since the previous frame (zero when it began)
    TouchPhase phase = TouchPhase::Canceled;
};

enum class PointerEventType : unsigned char { Down, Move, Up, Cancel };

std::string_view PointerEventTypeName(PointerEventType type);  // "down", "move", "up", "cancel"
std::optional<PointerEventType> PointerEventTypeFromName(std::string_view name);

// What the UI event system consumes: one pointer (a finger, or the left mouse button as finger 0)
// going down, moving while down, going up or being cancelled (focus lost).
struct PointerEvent {
    PointerEventType type = PointerEventType::Down;
    int fingerId = 0;
    glm::vec2 position{0.0f};
    double time = 0.0;  // unscaled seconds (Time::unscaledTime) of the frame it arrived in

    bool operator==(const PointerEvent&) const = default;
};

}  // namespace engine
