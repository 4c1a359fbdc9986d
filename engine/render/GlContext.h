// Where OpenGL runs: an EGL surfaceless context (no display, no window; drawing goes to our own
// off-screen buffers) or an SDL2 window with a GL 3.3 core context. Internal to the GL back end.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/RenderDevice.h"

struct SDL_Window;

namespace engine {

class GlContext {
public:
    virtual ~GlContext() = default;
    // Makes this context the thread's current one (several devices may live in one process).
    virtual void MakeCurrent() = 0;
    virtual void SwapBuffers() {}
    virtual SDL_Window* GetWindow() const { return nullptr; }
    // The window's drawable size; false for a context without a window.
    virtual bool GetDrawableSize(int& width, int& height) const { return false; }
    virtual std::vector<Resolution> GetDisplayResolutions() const { return {}; }
    virtual bool SetResolution(int width, int height, bool fullscreen, int refreshRate) { return false; }
};

// Null with `error` filled when no context can be made.
std::unique_ptr<GlContext> CreateEglSurfacelessContext(bool softwareRendering, std::string& error);
std::unique_ptr<GlContext> CreateSdlWindowContext(const RenderOptions& options, std::string& error);

}  // namespace engine
