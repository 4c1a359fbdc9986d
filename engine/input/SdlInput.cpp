/*
 * Turns SDL's event queue into the engine's InputEvents. Pump polls the queue until it is empty,
 * Translate maps an SDL event to at most one InputEvent, and Add collects them in frame, which
 * goes to the sink only after the last poll. Live events all carry time 0. Finger slots and the
 * last stick values live on in Impl between frames, so finger ids stay steady and an unchanged
 * axis sends nothing. Text entry runs beside this: the constructor gives TextInput a platform that
 * calls SDL, and compositions go straight to TextInput, never to the sink.
 */
#include "engine/input/SdlInput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/TextInput.h"

namespace engine {

namespace {

constexpr Uint32 kSubsystems = SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER;

// One finger now touching. SDL tells fingers apart per touch device, so both of its ids together
// form the key.
struct FingerSlot {
    SDL_TouchID touch;
    SDL_FingerID finger;
    int id;  // the small fingerId the game sees
};

// Text entry through SDL: the on-screen keyboard and the input method follow SDL's text input,
// which is on only while a field has the focus.
class SdlTextInputPlatform final : public TextInputPlatform {
public:
    void Start() override { SDL_StartTextInput(); }
    void Stop() override { SDL_StopTextInput(); }
    void SetRect(const TextInputRect& rect) override {
        // The rectangle comes in drawable pixels; SDL wants window coordinates.
        float scaleX = 1.0f, scaleY = 1.0f;
        // The scale is window size over pixel size: a 640x360 window with 1280x720 pixels gives
        // 0.5, so x 200 becomes 100. With no focused window, or a zero pixel size, it stays 1.
        if (SDL_Window* window = SDL_GetKeyboardFocus()) {
            int w = 0, h = 0, pw = 0, ph = 0;
            SDL_GetWindowSize(window, &w, &h);
            SDL_GetWindowSizeInPixels(window, &pw, &ph);
            if (pw > 0 && ph > 0) {
                scaleX = static_cast<float>(w) / pw;
                scaleY = static_cast<float>(h) / ph;
            }
        }
        SDL_Rect r{static_cast<int>(rect.x * scaleX), static_cast<int>(rect.y * scaleY),
                   static_cast<int>(rect.width * scaleX), static_cast<int>(rect.height * scaleY)};
        SDL_SetTextInputRect(&r);
    }
    std::string GetClipboardText() override {
        // SDL allocates this string for the caller, so it is copied before SDL_free; a null result
        // also reads as empty.
        char* text = SDL_GetClipboardText();  // "" when there is none or no video
        std::string copy = text ? text : "";
        SDL_free(text);
        return copy;
    }
    void SetClipboardText(const std::string& text) override { SDL_SetClipboardText(text.c_str()); }
};

}  // namespace

struct SdlInput::Impl {
    // The flags that really started: ready() and Pump test them, and the destructor quits exactly
    // these. 0 means no live input.
    Uint32 subsystems = 0;
    int fallbackWidth = 1280;
    int fallbackHeight = 720;
    std::vector<SDL_GameController*> controllers;
    std::vector<FingerSlot> fingers;
    std::vector<InputEvent> frame;                 // this frame's events, reused
    float stick[2] = {0.0f, 0.0f};                 // last sent analog values, so only changes are sent
    // TextInput owns the object; this pointer is only kept for the destructor to say which
    // platform it means.
    const TextInputPlatform* textInput = nullptr;  // ours, handed to TextInput

    // Window pixels of a point in window coordinates (origin top-left), flipped to bottom-left.
    glm::vec2 WindowPixels(Uint32 windowId, float x, float y) const {
        // Id 0 means the event belongs to no window, and the lookup gives null for a window that
        // is already gone. Both take the fallback below, which flips y but does not scale.
        SDL_Window* window = windowId ? SDL_GetWindowFromID(windowId) : nullptr;
        if (window) {
            int w = 0, h = 0, pw = 0, ph = 0;
            SDL_GetWindowSize(window, &w, &h);
            SDL_GetWindowSizeInPixels(window, &pw, &ph);
            // Guards the divisions. For a 640x360 window with 1280x720 pixels, the point (100, 50)
            // scales by 2 to (200, 100) and flips to (200, 620).
            if (w > 0 && h > 0 && ph > 0) {
                float sx = static_cast<float>(pw) / w, sy = static_cast<float>(ph) / h;
                return {x * sx, static_cast<float>(ph) - y * sy};
            }
        }
        return {x, static_cast<float>(fallbackHeight) - y};
    }
    // Window pixels of a touch point given in 0..1 of the window.
    glm::vec2 TouchPixels(Uint32 windowId, float x, float y) const {
        SDL_Window* window = windowId ? SDL_GetWindowFromID(windowId) : nullptr;
        // Touches are already fractions of the window, so only the pixel size is needed: at
        // 1280x720, (0.25, 0.25) from the top-left becomes (320, 540) from the bottom-left.
        int pw = fallbackWidth, ph = fallbackHeight;
        if (window) SDL_GetWindowSizeInPixels(window, &pw, &ph);
        return {x * pw, (1.0f - y) * ph};
    }

    // Every translated event enters the frame here. Move A, move B, button down, move C leaves B,
    // down, C: the click keeps the moves on either side of it apart.
    void Add(InputEvent e) {
        // Moves of the mouse within a frame merge into the last: the UI needs where it is, and
        // recordings stay small. Only directly consecutive ones, so order with clicks is kept.
        if (e.kind == InputEventKind::MouseMove && !frame.empty() &&
            frame.back().kind == InputEventKind::MouseMove) {
            frame.back() = e;
            return;
        }
        frame.push_back(std::move(e));
    }

    // A finger that is already known keeps its id and gets no second slot. Otherwise ids are
    // reused from the bottom: with 0 and 1 down and 0 lifted, the next finger gets 0 while the
    // other stays 1.
    int FingerDown(SDL_TouchID touch, SDL_FingerID finger) {
        for (const FingerSlot& f : fingers)
            if (f.touch == touch && f.finger == finger) return f.id;
        int id = 0;  // the lowest id not in use
        while (std::any_of(fingers.begin(), fingers.end(), [id](const FingerSlot& f) { return f.id == id; }))
            ++id;
        fingers.push_back({touch, finger, id});
        return id;
    }
    // Unlike FingerDown this never makes a slot; -1 tells Translate to drop the event.
    int FindFinger(SDL_TouchID touch, SDL_FingerID finger) const {
        for (const FingerSlot& f : fingers)
            if (f.touch == touch && f.finger == finger) return f.id;
        return -1;
    }
    void FingerUp(SDL_TouchID touch, SDL_FingerID finger) {
        std::erase_if(fingers, [&](const FingerSlot& f) { return f.touch == touch && f.finger == finger; });
    }

    // axis is 0 for horizontal and 1 for vertical, and indexes stick. The stored value changes
    // together with the event sent, so the two must stay paired.
    void Stick(int axis, float value) {
        // Inside the dead zone StickValue gives exactly 0, so the jitter of a resting stick ends
        // here. The negated vertical value may be -0, which compares equal to 0 and is not sent
        // again either.
        if (value == stick[axis]) return;
        stick[axis] = value;
        Add(InputEvent::MakeAxis(0.0, axis == 0 ? InputAxis::Horizontal : InputAxis::Vertical, value));
    }

    void Translate(const SDL_Event& ev, float deadZone);
};

SdlInput::SdlInput() : _impl(std::make_unique<Impl>()) {
    // Ctrl+C should stop the process as usual, not turn into a quit request nobody may be reading.
    SDL_SetHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "1", SDL_HINT_DEFAULT);
    // A composition longer than 32 bytes (ten Chinese characters) comes whole, not cut.
    SDL_SetHintWithPriority(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1", SDL_HINT_DEFAULT);
    // SDL counts subsystem starts, so this also works when the renderer has started events
    // already, and the matching quit in the destructor does not take them away from it.
    if (SDL_InitSubSystem(kSubsystems) == 0) {
        _impl->subsystems = kSubsystems;
    } else {
        Log::WarningF("input", "SDL game controllers unavailable ({}): keyboard and mouse only",
                      SDL_GetError());
        // Second try with events alone, so that a failure of the controller part does not cost
        // keyboard and mouse.
        if (SDL_InitSubSystem(SDL_INIT_EVENTS) == 0)
            _impl->subsystems = SDL_INIT_EVENTS;
        else
            Log::ErrorF("input", "SDL events unavailable ({}): no live input", SDL_GetError());
    }
    auto textInput = std::make_unique<SdlTextInputPlatform>();
    // The pointer must be taken before the move below, which leaves textInput empty.
    _impl->textInput = textInput.get();
    TextInput::SetPlatform(std::move(textInput));
}

// The order matters: controllers are closed and the text platform is removed, which calls
// SDL_StopTextInput, while SDL's subsystems are still up. ClearPlatform does nothing if another
// platform has replaced ours.
SdlInput::~SdlInput() {
    for (SDL_GameController* c : _impl->controllers) SDL_GameControllerClose(c);
    TextInput::ClearPlatform(_impl->textInput);
    if (_impl->subsystems) SDL_QuitSubSystem(_impl->subsystems);
}

bool SdlInput::ready() const {
    return _impl->subsystems != 0;
}

void SdlInput::SetFallbackScreenSize(int width, int height) {
    // At least 1, so a zero or negative size cannot give a zero or negative scale for touches.
    _impl->fallbackWidth = std::max(1, width);
    _impl->fallbackHeight = std::max(1, height);
}

float SdlInput::StickValue(int raw, float deadZone) {
    // SDL's range is lopsided: -32768 / 32767 is slightly below -1 and is clamped to it.
    float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
    float size = std::fabs(v);
    // This also covers a dead zone of 1: the size is at most 1, so the division by 1 - deadZone is
    // never reached with zero.
    if (size <= deadZone) return 0.0f;
    // The rest is stretched so the value grows from 0 at the edge of the dead zone instead of
    // jumping. With 0.19, a raw 16384 has size 0.5 and gives (0.5 - 0.19) / 0.81, about 0.38.
    float scaled = std::min(1.0f, (size - deadZone) / (1.0f - deadZone));
    return v < 0 ? -scaled : scaled;
}

// The time is not used, since live events are due at once.
void SdlInput::Pump(InputSink& sink, double) {
    if (!_impl->subsystems) return;
    // Keeps the vector's capacity, so a usual frame allocates nothing for it.
    _impl->frame.clear();
    // SDL turns text input on when its video starts (perhaps after us); it stays off until a
    // field takes the focus, so no keyboard or input method pops up over play.
    if (!TextInput::active() && SDL_IsTextInputActive()) SDL_StopTextInput();
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) _impl->Translate(ev, stickDeadZone);
    // Delivery waits until the queue is empty because Add may still replace the last mouse move
    // while events are coming in.
    for (const InputEvent& e : _impl->frame) sink.Deliver(e);
}

// Runs once per polled event and ends in at most one Add. The dead zone is a parameter because it
// is a public field of SdlInput, which Impl has no link to; a change to it counts from the next
// axis event on.
void SdlInput::Impl::Translate(const SDL_Event& ev, float deadZone) {
    switch (ev.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Holding a key makes SDL send further key-downs marked as repeats; only the real
            // press and release pass.
            if (ev.key.repeat) return;
            if (auto key = KeyFromSdl(ev.key.keysym.sym))
                Add(InputEvent::MakeKey(0.0, *key, ev.type == SDL_KEYDOWN));
            return;
        }
        case SDL_TEXTINPUT:
            TextInput::SetComposition({}, 0);  // the composition is committed as this text
            Add(InputEvent::MakeText(0.0, ev.text.text));
            return;
        case SDL_TEXTEDITING:
            TextInput::SetComposition(ev.edit.text, ev.edit.start);
            return;
        case SDL_TEXTEDITING_EXT:
            // SetComposition takes a std::string, so the text is copied before the next line frees
            // it. SDL leaves freeing this event's text to the receiver.
            TextInput::SetComposition(ev.editExt.text ? ev.editExt.text : "", ev.editExt.start);
            SDL_free(ev.editExt.text);
            return;
        case SDL_MOUSEMOTION:
            // SDL also reports touches as a made-up mouse. Those fingers arrive as finger events
            // below, so passing this on would count one touch twice.
            if (ev.motion.which == SDL_TOUCH_MOUSEID) return;
            Add(InputEvent::MakeMouseMove(0.0, WindowPixels(ev.motion.windowID, ev.motion.x, ev.motion.y)));
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (ev.button.which == SDL_TOUCH_MOUSEID) return;
            int button = ev.button.button == SDL_BUTTON_LEFT     ? 0
                         : ev.button.button == SDL_BUTTON_RIGHT  ? 1
                         : ev.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                 : -1;
            // Extra buttons, such as the side ones, have no number in the engine and are dropped.
            if (button < 0) return;
            Add(InputEvent::MakeMouseButton(0.0, button, ev.type == SDL_MOUSEBUTTONDOWN,
                                            WindowPixels(ev.button.windowID, ev.button.x, ev.button.y)));
            return;
        }
        case SDL_MOUSEWHEEL: {
            if (ev.wheel.which == SDL_TOUCH_MOUSEID) return;
            // With flipped (natural) scrolling SDL reports the opposite sign; multiplying by -1
            // gives the same direction on both settings.
            float flip = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            Add(InputEvent::MakeScroll(0.0, glm::vec2(ev.wheel.preciseX, ev.wheel.preciseY) * flip));
            return;
        }
        case SDL_FINGERDOWN: {
            // The slot is made here, and only here, so a move or lift without an earlier down
            // finds none.
            int id = FingerDown(ev.tfinger.touchId, ev.tfinger.fingerId);
            Add(InputEvent::MakePointer(0.0, PointerEventType::Down, id,
                                        TouchPixels(ev.tfinger.windowID, ev.tfinger.x, ev.tfinger.y)));
            return;
        }
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int id = FindFinger(ev.tfinger.touchId, ev.tfinger.fingerId);
            if (id < 0) return;  // a finger that came down before we listened
            bool up = ev.type == SDL_FINGERUP;
            // The id was read above, so the slot can be freed before the Up event is added; the
            // next finger down may then take this id.
            if (up) FingerUp(ev.tfinger.touchId, ev.tfinger.fingerId);
            Add(InputEvent::MakePointer(0.0, up ? PointerEventType::Up : PointerEventType::Move, id,
                                        TouchPixels(ev.tfinger.windowID, ev.tfinger.x, ev.tfinger.y)));
            return;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // Here which is a device index, but on removal it is an instance id, hence the two
            // different lookups. A controller must be opened before SDL sends its axis and button
            // events.
            if (SDL_GameController* c = SDL_GameControllerOpen(ev.cdevice.which)) {
                controllers.push_back(c);
                Log::InfoF("input", "game controller \"{}\" connected",
                           SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "?");
            }
            return;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (SDL_GameController* c = SDL_GameControllerFromInstanceID(ev.cdevice.which)) {
                // Taken off the list before closing, so the destructor does not close it a second
                // time.
                std::erase(controllers, c);
                SDL_GameControllerClose(c);
            }
            // Both axes return to 0, so a stick held while its controller is unplugged cannot
            // leave the game moving. Stick sends nothing for an axis already at 0.
            Stick(0, 0.0f);
            Stick(1, 0.0f);
            return;
        case SDL_CONTROLLERAXISMOTION:
            if (ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) Stick(0, StickValue(ev.caxis.value, deadZone));
            // The stick's y grows downward; "Vertical" is up.
            if (ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) Stick(1, -StickValue(ev.caxis.value, deadZone));
            return;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            bool down = ev.type == SDL_CONTROLLERBUTTONDOWN;
            int b = ev.cbutton.button;
            // Stays empty for a button with no key here, and then nothing is sent. Buttons 0 to 9
            // map by offset, so SDL's button 1 becomes the key one after JoystickButton0.
            std::optional<KeyCode> key;
            // The d-pad works as the arrow keys, so it drives the axes like them.
            if (b == SDL_CONTROLLER_BUTTON_DPAD_UP)
                key = KeyCode::UpArrow;
            else if (b == SDL_CONTROLLER_BUTTON_DPAD_DOWN)
                key = KeyCode::DownArrow;
            else if (b == SDL_CONTROLLER_BUTTON_DPAD_LEFT)
                key = KeyCode::LeftArrow;
            else if (b == SDL_CONTROLLER_BUTTON_DPAD_RIGHT)
                key = KeyCode::RightArrow;
            else if (b >= 0 && b <= 9)
                key = static_cast<KeyCode>(static_cast<int>(KeyCode::JoystickButton0) + b);
            if (key) Add(InputEvent::MakeKey(0.0, *key, down));
            return;
        }
        case SDL_WINDOWEVENT:
            switch (ev.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    Add(InputEvent::MakeFocus(0.0, true));
                    return;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // Later moves and lifts of these fingers find no slot and are ignored until
                    // they touch down again, and ids start from 0 once more.
                    fingers.clear();  // the state cancels every touch
                    Add(InputEvent::MakeFocus(0.0, false));
                    return;
                // Minimising on the desktop and going to the background on a phone, further down,
                // both become the same pause event.
                case SDL_WINDOWEVENT_MINIMIZED:
                    Add(InputEvent::MakePause(0.0, true));
                    return;
                case SDL_WINDOWEVENT_RESTORED:
                    Add(InputEvent::MakePause(0.0, false));
                    return;
                default:
                    return;
            }
        case SDL_APP_WILLENTERBACKGROUND:
            Add(InputEvent::MakePause(0.0, true));
            return;
        case SDL_APP_DIDENTERFOREGROUND:
            Add(InputEvent::MakePause(0.0, false));
            return;
        // Closing the app and the system ending it look the same to the game: one quit event,
        // which stops nothing by itself here.
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            Add(InputEvent::MakeQuit(0.0));
            return;
        default:
            return;
    }
}

// The ranges rely on both SDL's codes and KeyCode running without gaps in the same order. SDLK_c
// is 2 past SDLK_a, so it gives the KeyCode 2 past A.
std::optional<KeyCode> SdlInput::KeyFromSdl(int k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    // Keypad 0 is not in this range, because SDL places it after 9 rather than before 1; the
    // switch handles it.
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + (k - SDLK_KP_1));
    switch (k) {
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyCode::Escape;  // the phone's back button is Escape
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_INSERT:
            return KeyCode::Insert;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        case SDLK_PAGEUP:
            return KeyCode::PageUp;
        case SDLK_PAGEDOWN:
            return KeyCode::PageDown;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_KP_0:
            return KeyCode::Keypad0;
        case SDLK_KP_ENTER:
            return KeyCode::KeypadEnter;
        case SDLK_KP_PLUS:
            return KeyCode::KeypadPlus;
        case SDLK_KP_MINUS:
            return KeyCode::KeypadMinus;
        case SDLK_MINUS:
            return KeyCode::Minus;
        case SDLK_EQUALS:
            return KeyCode::Equals;
        case SDLK_COMMA:
            return KeyCode::Comma;
        case SDLK_PERIOD:
            return KeyCode::Period;
        case SDLK_SLASH:
            return KeyCode::Slash;
        case SDLK_SEMICOLON:
            return KeyCode::Semicolon;
        case SDLK_QUOTE:
            return KeyCode::Quote;
        case SDLK_LEFTBRACKET:
            return KeyCode::LeftBracket;
        case SDLK_RIGHTBRACKET:
            return KeyCode::RightBracket;
        case SDLK_BACKSLASH:
            return KeyCode::Backslash;
        case SDLK_BACKQUOTE:
            return KeyCode::BackQuote;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        case SDLK_PAUSE:
            return KeyCode::Pause;
        case SDLK_PRINTSCREEN:
            return KeyCode::Print;
        default:
            return std::nullopt;
    }
}

}  // namespace engine
