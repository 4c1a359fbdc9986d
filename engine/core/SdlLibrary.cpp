// SDL2, loaded the first time the program calls into it. Debian's SDL links every windowing and
// sound system it supports (X11, Wayland, PulseAudio, ALSA, D-Bus...): some forty libraries whose
// loading and symbol binding took about a third of a headless run's start-up, though a headless
// run never opens a window or reads an event. So nothing links SDL: this file defines each SDL
// function the engine (and its tests) call, with SDL's own declaration, and forwards it to the
// library opened at the first call (see LazyLibrary.h).
//
// A new SDL call elsewhere fails to link ("undefined reference to SDL_...") until it gets its line
// below. When the library cannot be opened, SDL_InitSubSystem fails and SDL_GetError says why, so
// the window and input back ends report it as they report any SDL start failure; every other call
// comes after a successful start.
#include <SDL.h>

#include "engine/core/LazyLibrary.h"

namespace {

const engine::LazyLibrary& Sdl() {
    static const engine::LazyLibrary library("libSDL2-2.0.so.0");
    return library;
}

}  // namespace

#define RW_SDL_FORWARD(result, name, params, args) RW_LAZY_FORWARD(Sdl(), result, name, params, args)

extern "C" int SDL_InitSubSystem(Uint32 flags) {
    if (!Sdl().IsOpen()) return -1;
    static const auto real = Sdl().Require(&SDL_InitSubSystem, "SDL_InitSubSystem");
    return real(flags);
}

extern "C" const char* SDL_GetError(void) {
    if (!Sdl().IsOpen()) return Sdl().Error().c_str();
    static const auto real = Sdl().Require(&SDL_GetError, "SDL_GetError");
    return real();
}

// Quitting what never started (the library missing) is nothing to do.
extern "C" void SDL_QuitSubSystem(Uint32 flags) {
    if (!Sdl().IsOpen()) return;
    static const auto real = Sdl().Require(&SDL_QuitSubSystem, "SDL_QuitSubSystem");
    real(flags);
}

// Hints are set before the start; without the library there is nothing to tell.
extern "C" SDL_bool SDL_SetHintWithPriority(const char* name, const char* value, SDL_HintPriority priority) {
    if (!Sdl().IsOpen()) return SDL_FALSE;
    static const auto real = Sdl().Require(&SDL_SetHintWithPriority, "SDL_SetHintWithPriority");
    return real(name, value, priority);
}

RW_SDL_FORWARD(SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value))

// Windows, displays and GL contexts.
RW_SDL_FORWARD(SDL_Window*, SDL_CreateWindow, (const char* title, int x, int y, int w, int h, Uint32 flags),
               (title, x, y, w, h, flags))
RW_SDL_FORWARD(void, SDL_DestroyWindow, (SDL_Window * window), (window))
RW_SDL_FORWARD(Uint32, SDL_GetWindowFlags, (SDL_Window * window), (window))
RW_SDL_FORWARD(SDL_Window*, SDL_GetWindowFromID, (Uint32 id), (id))
RW_SDL_FORWARD(Uint32, SDL_GetWindowID, (SDL_Window * window), (window))
RW_SDL_FORWARD(void, SDL_GetWindowSize, (SDL_Window * window, int* w, int* h), (window, w, h))
RW_SDL_FORWARD(void, SDL_GetWindowSizeInPixels, (SDL_Window * window, int* w, int* h), (window, w, h))
RW_SDL_FORWARD(void, SDL_SetWindowSize, (SDL_Window * window, int w, int h), (window, w, h))
RW_SDL_FORWARD(void, SDL_SetWindowPosition, (SDL_Window * window, int x, int y), (window, x, y))
RW_SDL_FORWARD(void, SDL_SetWindowResizable, (SDL_Window * window, SDL_bool resizable), (window, resizable))
RW_SDL_FORWARD(int, SDL_SetWindowFullscreen, (SDL_Window * window, Uint32 flags), (window, flags))
RW_SDL_FORWARD(int, SDL_GetWindowDisplayIndex, (SDL_Window * window), (window))
RW_SDL_FORWARD(int, SDL_GetWindowDisplayMode, (SDL_Window * window, SDL_DisplayMode* mode), (window, mode))
RW_SDL_FORWARD(int, SDL_SetWindowDisplayMode, (SDL_Window * window, const SDL_DisplayMode* mode),
               (window, mode))
RW_SDL_FORWARD(int, SDL_GetDisplayBounds, (int displayIndex, SDL_Rect* rect), (displayIndex, rect))
RW_SDL_FORWARD(int, SDL_GetNumDisplayModes, (int displayIndex), (displayIndex))
RW_SDL_FORWARD(int, SDL_GetDisplayMode, (int displayIndex, int modeIndex, SDL_DisplayMode* mode),
               (displayIndex, modeIndex, mode))
RW_SDL_FORWARD(SDL_DisplayMode*, SDL_GetClosestDisplayMode,
               (int displayIndex, const SDL_DisplayMode* mode, SDL_DisplayMode* closest),
               (displayIndex, mode, closest))
RW_SDL_FORWARD(int, SDL_GL_SetAttribute, (SDL_GLattr attr, int value), (attr, value))
RW_SDL_FORWARD(SDL_GLContext, SDL_GL_CreateContext, (SDL_Window * window), (window))
RW_SDL_FORWARD(void, SDL_GL_DeleteContext, (SDL_GLContext context), (context))
RW_SDL_FORWARD(SDL_GLContext, SDL_GL_GetCurrentContext, (void), ())
RW_SDL_FORWARD(int, SDL_GL_MakeCurrent, (SDL_Window * window, SDL_GLContext context), (window, context))
RW_SDL_FORWARD(void, SDL_GL_GetDrawableSize, (SDL_Window * window, int* w, int* h), (window, w, h))
RW_SDL_FORWARD(int, SDL_GL_SetSwapInterval, (int interval), (interval))
RW_SDL_FORWARD(void, SDL_GL_SwapWindow, (SDL_Window * window), (window))

// Events, keyboard, text input and the clipboard.
RW_SDL_FORWARD(int, SDL_PollEvent, (SDL_Event * event), (event))
RW_SDL_FORWARD(int, SDL_PushEvent, (SDL_Event * event), (event))
RW_SDL_FORWARD(SDL_Window*, SDL_GetKeyboardFocus, (void), ())
RW_SDL_FORWARD(const char*, SDL_GetKeyName, (SDL_Keycode key), (key))
RW_SDL_FORWARD(void, SDL_StartTextInput, (void), ())
RW_SDL_FORWARD(void, SDL_StopTextInput, (void), ())
RW_SDL_FORWARD(SDL_bool, SDL_IsTextInputActive, (void), ())
RW_SDL_FORWARD(void, SDL_SetTextInputRect, (const SDL_Rect* rect), (rect))
RW_SDL_FORWARD(char*, SDL_GetClipboardText, (void), ())
RW_SDL_FORWARD(int, SDL_SetClipboardText, (const char* text), (text))

// Game controllers.
RW_SDL_FORWARD(SDL_GameController*, SDL_GameControllerOpen, (int joystickIndex), (joystickIndex))
RW_SDL_FORWARD(SDL_GameController*, SDL_GameControllerFromInstanceID, (SDL_JoystickID id), (id))
RW_SDL_FORWARD(const char*, SDL_GameControllerName, (SDL_GameController * controller), (controller))
RW_SDL_FORWARD(void, SDL_GameControllerClose, (SDL_GameController * controller), (controller))

// Memory and strings SDL hands out or tests fill events with.
RW_SDL_FORWARD(void, SDL_free, (void* mem), (mem))
RW_SDL_FORWARD(size_t, SDL_strlcpy, (char* dst, const char* src, size_t maxlen), (dst, src, maxlen))
