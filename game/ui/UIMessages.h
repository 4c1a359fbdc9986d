// The names of the messages the UI root sends to its windows, shared by the sender and the
// handlers' type registrations. (Animation events keep the names written in the UI templates.)
#pragma once

namespace game::UIMessages {

// A key went down; the key code is the parameter.
inline constexpr const char* OnKeyDown = "OnKeyDown";

}  // namespace game::UIMessages
