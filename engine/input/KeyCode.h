// The keys a desktop game reads, by the names the game and replay files use ("Space", "A",
// "Alpha1", "UpArrow", "F12", "LeftShift", "JoystickButton0"...).
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace engine {

// X-macro: one list gives the enum and its names, so the two never drift apart. Its parameter is
// not named X, which would turn the key X into the parameter itself.
// clang-format off
#define RW_KEY_CODES(KEY)                                                                                             \
    KEY(None) KEY(Backspace) KEY(Tab) KEY(Return) KEY(Escape) KEY(Space) KEY(Delete) KEY(Insert) KEY(Home) KEY(End)   \
    KEY(PageUp) KEY(PageDown) KEY(UpArrow) KEY(DownArrow) KEY(LeftArrow) KEY(RightArrow)                              \
    KEY(Alpha0) KEY(Alpha1) KEY(Alpha2) KEY(Alpha3) KEY(Alpha4) KEY(Alpha5) KEY(Alpha6) KEY(Alpha7) KEY(Alpha8)       \
    KEY(Alpha9)                                                                                                       \
    KEY(A) KEY(B) KEY(C) KEY(D) KEY(E) KEY(F) KEY(G) KEY(H) KEY(I) KEY(J) KEY(K) KEY(L) KEY(M)                        \
    KEY(N) KEY(O) KEY(P) KEY(Q) KEY(R) KEY(S)                                                                         \
    KEY(T) KEY(U) KEY(V) KEY(W) KEY(X) KEY(Y) KEY(Z)                                                                  \
    KEY(F1) KEY(F2) KEY(F3) KEY(F4) KEY(F5) KEY(F6) KEY(F7) KEY(F8) KEY(F9) KEY(F10) KEY(F11) KEY(F12)                \
    KEY(Keypad0) KEY(Keypad1) KEY(Keypad2) KEY(Keypad3) KEY(Keypad4) KEY(Keypad5) KEY(Keypad6) KEY(Keypad7)           \
    KEY(Keypad8) KEY(Keypad9) KEY(KeypadEnter) KEY(KeypadPlus) KEY(KeypadMinus)                                       \
    KEY(Minus) KEY(Equals) KEY(Comma) KEY(Period) KEY(Slash) KEY(Semicolon) KEY(Quote) KEY(LeftBracket)               \
    KEY(RightBracket) KEY(Backslash) KEY(BackQuote)                                                                   \
    KEY(LeftShift) KEY(RightShift) KEY(LeftControl) KEY(RightControl) KEY(LeftAlt) KEY(RightAlt)                      \
    KEY(Pause) KEY(Print)                                                                                             \
    KEY(JoystickButton0) KEY(JoystickButton1) KEY(JoystickButton2) KEY(JoystickButton3) KEY(JoystickButton4)          \
    KEY(JoystickButton5) KEY(JoystickButton6) KEY(JoystickButton7) KEY(JoystickButton8) KEY(JoystickButton9)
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
