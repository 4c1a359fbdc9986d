// EGL surfaceless and SDL2 window contexts for the GL back end.
#include "engine/render/GlContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Creates OpenGL 3.3 core contexts, either without any surface through EGL or with a window
// through SDL, and hides both behind GlContext. Each factory works through its setup in order; on
// failure it fills error and returns null, and on success it hands back an owner whose context is
// already current on the calling thread. The owners rebind on request and release their context
// when destroyed. Display mode queries, resizing and buffer swaps are implemented only by the
// window variant.
class EglContext final : public GlContext {
public:
    EglContext(EGLDisplay display, EGLContext context) : _display(display), _context(context) {}
    void MakeCurrent() override {
        // Rebinding is skipped when the context is already current, since eglMakeCurrent flushes
        // and costs time.
        if (eglGetCurrentContext() != _context)
            eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, _context);
    }
    ~EglContext() override {
        // EGL puts off destroying a context while it is current, so it is unbound first.
        eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(_display, _context);
        // The display is left initialised: other devices in the process may still use it, and
        // EGL displays are reference-free singletons per platform anyway.
    }

private:
    EGLDisplay _display;
    EGLContext _context;
};

// Owns the window, its GL context and one reference on SDL's video subsystem, all taken over from
// CreateSdlWindowContext.
class SdlContext final : public GlContext {
public:
    SdlContext(SDL_Window* window, SDL_GLContext context) : _window(window), _context(context) {}
    void MakeCurrent() override {
        if (SDL_GL_GetCurrentContext() != _context) SDL_GL_MakeCurrent(_window, _context);
    }
    ~SdlContext() override {
        // Teardown runs in reverse order of creation: the context goes before the window it was
        // made for, and the video subsystem last. SDL counts subsystem references, so this
        // balances the one SDL_InitSubSystem call.
        SDL_GL_DeleteContext(_context);
        SDL_DestroyWindow(_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    void SwapBuffers() override { SDL_GL_SwapWindow(_window); }
    SDL_Window* GetWindow() const override { return _window; }
    // Reports pixels rather than window units; the two differ on high-DPI displays because the
    // window allows high-DPI drawing.
    bool GetDrawableSize(int& width, int& height) const override {
        SDL_GL_GetDrawableSize(_window, &width, &height);
        return true;
    }
    std::vector<Resolution> GetDisplayResolutions() const override {
        std::vector<Resolution> list;
        // A failed lookup returns a negative index, which becomes display 0.
        int display = std::max(SDL_GetWindowDisplayIndex(_window), 0);
        // On error the count is negative, so the loop is skipped and the list comes back empty.
        int count = SDL_GetNumDisplayModes(display);
        for (int i = 0; i < count; ++i) {
            SDL_DisplayMode mode;
            if (SDL_GetDisplayMode(display, i, &mode) != 0 || mode.w <= 0 || mode.h <= 0) continue;
            // SDL reports a refresh rate of 0 when it is unspecified; 60 stands in for it.
            Resolution r{mode.w, mode.h, mode.refresh_rate > 0 ? mode.refresh_rate : 60};
            // SDL can list one size and rate several times with different pixel formats, which
            // Resolution does not carry, so equal entries are dropped.
            if (std::find(list.begin(), list.end(), r) == list.end()) list.push_back(r);
        }
        // SDL lists the largest first; offer them smallest first like the game's own list.
        std::reverse(list.begin(), list.end());
        return list;
    }
    bool SetResolution(int width, int height, bool fullscreen, int refreshRate) override {
        if (fullscreen) {
            // The unknown pixel format leaves the format open, so only size and refresh rate steer
            // the match.
            SDL_DisplayMode want{SDL_PIXELFORMAT_UNKNOWN, width, height, refreshRate, nullptr}, got;
            int display = std::max(SDL_GetWindowDisplayIndex(_window), 0);
            // SDL looks for a mode at least as large as the one asked for. When there is none, the
            // window is left as it was.
            if (!SDL_GetClosestDisplayMode(display, &want, &got)) {
                Log::WarningF("Render", "No display mode near {}x{}@{}", width, height, refreshRate);
                return false;
            }
            // The mode is set before the switch because SDL_WINDOW_FULLSCREEN takes its video mode
            // from the window's stored display mode.
            SDL_SetWindowDisplayMode(_window, &got);
            SDL_SetWindowFullscreen(_window, SDL_WINDOW_FULLSCREEN);
        } else {
            // Fullscreen is left first, so that the new size applies to an ordinary window.
            SDL_SetWindowFullscreen(_window, 0);
            SDL_SetWindowSize(_window, width, height);
        }
        return true;
    }

private:
    SDL_Window* _window;
    SDL_GLContext _context;
};

}  // namespace

std::unique_ptr<GlContext> CreateEglSurfacelessContext(bool softwareRendering, std::string& error) {
    // Must come before EGL is initialised, because Mesa reads the variable when it loads its
    // driver. It applies to the whole process and is not unset later.
    if (softwareRendering) setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    // This is an extension entry point, so it is looked up at run time instead of being linked.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        error = "EGL has no eglGetPlatformDisplayEXT";
        return nullptr;
    }
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) {
        error = "EGL has no surfaceless platform";
        return nullptr;
    }
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor)) {
        error = "eglInitialize failed";
        return nullptr;
    }
    // EGL's default API is OpenGL ES; without this call eglCreateContext would not make a desktop
    // context. The binding is per thread.
    if (!eglBindAPI(EGL_OPENGL_API)) {
        error = "EGL cannot bind desktop OpenGL";
        return nullptr;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                        3,
                                        EGL_CONTEXT_MINOR_VERSION,
                                        3,
                                        EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                        EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                        EGL_NONE};
    // Surfaceless contexts need no config (EGL_KHR_no_config_context); fall back to any config.
    EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
        EGLConfig config;
        EGLint count = 0;
        // eglChooseConfig can succeed with no matches and leave config unset, hence the test on
        // count as well.
        if (eglChooseConfig(display, configAttributes, &config, 1, &count) && count > 0)
            context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    }
    if (context == EGL_NO_CONTEXT) {
        error = "EGL cannot create an OpenGL 3.3 core context";
        return nullptr;
    }
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        // No EglContext owns the context yet, so it has to be destroyed by hand here.
        eglDestroyContext(display, context);
        error = "EGL cannot make the surfaceless context current";
        return nullptr;
    }
    return std::make_unique<EglContext>(display, context);
}

std::unique_ptr<GlContext> CreateSdlWindowContext(const RenderOptions& options, std::string& error) {
    if (options.softwareRendering) setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL video: ") + SDL_GetError();
        return nullptr;
    }
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Without multisampling the frame is drawn straight into the window: it needs a depth buffer.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    // The desktop variant keeps the current display mode and covers the screen, whereas
    // SetResolution switches the mode itself.
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!window) {
        // The error text is copied before cleanup, as later SDL calls may replace it.
        error = std::string("SDL window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        error = std::string("SDL GL context: ") + SDL_GetError();
        // From here on a failure must undo both earlier steps, window first and then the video
        // subsystem.
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // The swap interval belongs to the current context, so this has to follow
    // SDL_GL_CreateContext, which makes the new one current. With 1, swaps wait for the vertical
    // retrace; with 0 they do not.
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    return std::make_unique<SdlContext>(window, context);
}

}  // namespace engine
