// The renderer interface: a back end draws a FrameDescription into its target (an off-screen buffer, or
// a window it then shows) and can read the picture back. Back ends: OpenGL 3.3 (EGL surfaceless
// with no display, or an SDL2 window) and a null one that does no GPU work.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/FrameDescription.h"

struct SDL_Window;

namespace engine {

enum class RenderBackend {
    Null,      // no GPU work at all (tests that do not look, servers)
    Headless,  // OpenGL through EGL surfaceless into an off-screen buffer; needs no display
    Window,    // OpenGL in an SDL2 window
};

struct RenderOptions {
    RenderBackend backend = RenderBackend::Headless;
    int width = 1280;
    int height = 720;
    std::string title = "Rollwork";
    bool fullscreen = false;
    bool vsync = true;
    // Force Mesa's CPU rasteriser (deterministic pixels: picture tests, benchmarks).
    bool softwareRendering = false;
    // A folder to keep the linked programs in as the driver's binaries, loaded instead of compiled
    // in later runs. Empty: a window keeps them in the user's cache folder, other back ends (tests,
    // tools) keep none.
    std::string programCache;
};

struct RenderStats {
    int drawCalls = 0;        // every draw command of the frame, shadow pass and sky included
    int shadowDrawCalls = 0;  // the part of drawCalls spent on the shadow map
    int visibleItems = 0;     // draws and lines that passed culling, over all cameras
    int culledItems = 0;
    long long triangles = 0;
    long long uploadedBytes = 0;  // meshes, textures, lines and instance data sent to the GPU
};

struct Resolution {
    int width = 0;
    int height = 0;
    int refreshRate = 60;
    friend bool operator==(const Resolution&, const Resolution&) = default;
};

class RenderDevice {
public:
    virtual ~RenderDevice() = default;

    virtual RenderBackend GetBackend() const = 0;
    virtual void Render(const FrameDescription& frame) = 0;
    // Shows the drawn frame (a window swaps its buffers; others do nothing).
    virtual void Present() {}
    // Waits until the GPU has finished the frame (benchmarks; drawing is otherwise asynchronous).
    virtual void Finish() {}
    // Whether the last frame shown is finished, waiting at most `maxSeconds` for it (a window's
    // frames only; other back ends are always done).
    virtual bool LastFrameDone(double /*maxSeconds*/) { return true; }
    // The last drawn frame, RGBA, rows top first. False when the back end has no pixels.
    virtual bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) = 0;
    // False when the last frame went straight to a window and cannot be read back; then
    // KeepNextFrame makes the next Render draw where ReadPixels finds it.
    virtual bool KeepsLastFrame() const { return true; }
    virtual void KeepNextFrame() {}
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    virtual void Resize(int width, int height) = 0;
    virtual const RenderStats& GetStats() const = 0;

    // Window back end only: the SDL window (null otherwise), the display's modes, and a mode change.
    virtual SDL_Window* GetWindow() const { return nullptr; }
    virtual std::vector<Resolution> GetDisplayResolutions() const { return {}; }
    virtual bool SetResolution(int width, int height, bool fullscreen, int refreshRate) {
        Resize(width, height);
        return true;
    }
};

// The back end asked for, or null with an error line when it cannot start (no GL, no display).
std::unique_ptr<RenderDevice> CreateRenderDevice(const RenderOptions& options);
std::unique_ptr<RenderDevice> CreateNullRenderDevice(int width, int height);

// Writes RGBA pixels (rows top first) as a PNG. False with an error line on failure.
bool WritePng(const std::string& path, const std::vector<std::uint8_t>& rgba, int width, int height);
// Reads the device's last frame and writes it as a PNG.
bool SaveScreenshot(RenderDevice& device, const std::string& path);

}  // namespace engine
