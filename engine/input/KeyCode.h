// The keys a desktop game reads, by the names the game and replay files use ("Space", "A",
// "Alpha1", "UpArrow", "F12", "LeftShift", "JoystickButton0"...).
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace engine {

// X-macro: one list gives the enum and its names, so the two never drift apart.
// clang-format off
#define RW_KEY_CODES(X)                                                                              \
    X(None) X(Backspace) X(Tab) X(Return) X(Escape) X(Space) X(Delete) X(Insert) X(Home) X(End)      \
    X(PageUp) X(PageDown) X(UpArrow) X(DownArrow) X(LeftArrow) X(RightArrow)                         \
    X(Alpha0) X(Alpha1) X(Alpha2) X(Alpha3) X(Alpha4) X(Alpha5) X(Alpha6) X(Alpha7) X(Alpha8)        \
    X(Alpha9)                                                                                        \
    X(A) X(B) X(C) X(D) X(E) X(F) X(G) X(H) X(I) X(J) X(K) X(L) X(M) X(N) X(O) X(P) X(Q) X(R) X(S)   \
    X(T) X(U) X(V) X(W) X(X) X(Y) X(Z)                                                               \
    X(F1) X(F2) X(F3) X(F4) X(F5) X(F6) X(F7) X(F8) X(F9) X(F10) X(F11) X(F12)                       \
    X(Keypad0) X(Keypad1) X(Keypad2) X(Keypad3) X(Keypad4) X(Keypad5) X(Keypad6) X(Keypad7)          \
    X(Keypad8) X(Keypad9) X(KeypadEnter) X(KeypadPlus) X(KeypadMinus)                                \
    X(Minus) X(Equals) X(Comma) X(Period) X(Slash) X(Semicolon) X(Quote) X(LeftBracket)              \
    X(RightBracket) X(Backslash) X(BackQuote)                                                        \
    X(LeftShift) X(RightShift) X(LeftControl) X(RightControl) X(LeftAlt) X(RightAlt)                 \
    X(Pause) X(Print)                                                                                \
    X(JoystickButton0) X(JoystickButton1) X(JoystickButton2) X(JoystickButton3) X(JoystickButton4)   \
    X(JoystickButton5) X(JoystickButton6) X(JoystickButton7) X(JoystickButton8) X(JoystickButton9)
// clang-format on

enum class KeyCode : unsigned char {
#define RW_KEY_ENUM(name) name,
    RW_KEY_CODES(RW_KEY_ENUM)
#undef RW_KEY_ENUM
        Count_
};

constexpr std::size_t kKeyCodeCount = static_cast<std::size_t>(KeyCode::Count_);

// "Space" for KeyCode::Space; "" for a value out of range.
std::string_view KeyCodeName(KeyCode key);
// The key of that exact name (case-sensitive), or none.
std::optional<KeyCode> KeyCodeFromName(std::string_view name);

}  // namespace engine
