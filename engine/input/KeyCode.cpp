/*
 * Converts keys to names and back through a table indexed by the enum value.
 */
#include "engine/input/KeyCode.h"

#include <array>

namespace engine {

namespace {
// The macro turns each listed key into a string, so the table follows the enum's order.
constexpr std::array<std::string_view, kKeyCodeCount> kNames = {
#define RW_KEY_NAME(name) #name,
    RW_KEY_CODES(RW_KEY_NAME)
#undef RW_KEY_NAME
};
}  // namespace

std::string_view KeyCodeName(KeyCode key) {
    auto i = static_cast<std::size_t>(key);
    return i < kNames.size() ? kNames[i] : std::string_view{};
}

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<KeyCode>(i);
    return std::nullopt;
}

}  // namespace engine
