/*
 * Converts axes and pointer event types to names and back, using tables indexed by the enum value.
 */
#include "engine/input/InputTypes.h"

#include <array>

namespace engine {

namespace {
// The order must match InputAxis, since the position is the value in both directions.
constexpr std::array<std::string_view, 2> kAxisNames = {"Horizontal", "Vertical"};
// Likewise in the order of PointerEventType.
constexpr std::array<std::string_view, 4> kPointerNames = {"down", "move", "up", "cancel"};
}  // namespace

// Count_ or beyond gives an empty view.
std::string_view InputAxisName(InputAxis axis) {
    auto i = static_cast<std::size_t>(axis);
    return i < kAxisNames.size() ? kAxisNames[i] : std::string_view{};
}

std::optional<InputAxis> InputAxisFromName(std::string_view name) {
    for (std::size_t i = 0; i < kAxisNames.size(); ++i)
        if (kAxisNames[i] == name) return static_cast<InputAxis>(i);
    return std::nullopt;
}

std::string_view PointerEventTypeName(PointerEventType type) {
    auto i = static_cast<std::size_t>(type);
    return i < kPointerNames.size() ? kPointerNames[i] : std::string_view{};
}

// The match is exact and case-sensitive; an unknown name gives none.
std::optional<PointerEventType> PointerEventTypeFromName(std::string_view name) {
    for (std::size_t i = 0; i < kPointerNames.size(); ++i)
        if (kPointerNames[i] == name) return static_cast<PointerEventType>(i);
    return std::nullopt;
}

}  // namespace engine
