// The live back end on SDL2: keyboard, mouse, touch, game controllers (left stick and d-pad to the
// axes), window focus and minimising, the quit request. It needs only SDL's event and controller
// subsystems, so it works beside the renderer's window, beside EGL with no window, and with no
// display at all (then positions are flipped with the fallback screen size).
#pragma once

#include <memory>
#include <optional>

#include "engine/input/InputEvent.h"

namespace engine {

class SdlInput : public InputBackend {
public:
    // Starts SDL's event and game-controller subsystems; never fails: without them (logged once)
    // it pumps nothing. Sets SDL's hint to leave the process's signal handlers alone.
    SdlInput();
    ~SdlInput() override;
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Reads every pending SDL event. Key repeats and the mouse events SDL makes up from touches are
    // dropped; mouse moves within a frame are merged into the last one.
    void Pump(InputSink& sink, double unscaledTime) override;

    bool ready() const;
    // The screen size (pixels) used for events of no window: mouse y is flipped with its height,
    // touch coordinates (0..1) are scaled by it.
    void SetFallbackScreenSize(int width, int height);
    // Stick values whose size is at most this read 0; the rest is rescaled to reach 1 at full tilt.
    float stickDeadZone = 0.19f;

    // The key for an SDL key code (SDL_Keycode), or none for keys the game does not know.
    static std::optional<KeyCode> KeyFromSdl(int sdlKeycode);
    // An SDL stick axis value (-32768..32767) in -1..1 with the dead zone.
    static float StickValue(int raw, float deadZone);

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
