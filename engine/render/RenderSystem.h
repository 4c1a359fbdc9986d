// The render system: owns the back end and, once a frame, gathers the enabled cameras, lights,
// mesh, sprite and line renderers on active objects and the render settings into a frame
// description and draws it. The main loop calls RenderFrame() after the late update.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/FrameDescription.h"
#include "engine/render/RenderDevice.h"

namespace engine {

class RenderSystem {
public:
    static RenderSystem& Get();

    // Starts the back end asked for; false (with an error line) when it cannot. A second call
    // replaces the back end. Until Init, the system has a null back end of 1280 × 720.
    bool Init(const RenderOptions& options);
    void Shutdown();

    // Gathers the scene, draws it and shows it (a window swaps its buffers).
    void RenderFrame();
    // Writes the last drawn frame as a PNG; false (with an error line) when there is none.
    bool Screenshot(const std::string& path);

    // Whether the last frame shown is finished, waiting at most `maxSeconds`: a frame drawn
    // before then would first wait for it.
    bool LastFrameDone(double maxSeconds) { return _device->LastFrameDone(maxSeconds); }

    int GetDrawCallCount() const { return _device->GetStats().drawCalls; }
    const RenderStats& GetStats() const { return _device->GetStats(); }
    // The frame description of the last RenderFrame (for tests and tools).
    const FrameDescription& GetLastFrame() const { return _frame; }

    // The screen: the window's or off-screen buffer's size in pixels.
    int GetWidth() const { return _device->GetWidth(); }
    int GetHeight() const { return _device->GetHeight(); }
    // The display's modes when there is a window; empty otherwise (the game then builds its own).
    std::vector<Resolution> GetResolutions() const { return _device->GetDisplayResolutions(); }
    bool SetResolution(int width, int height, bool fullscreen, int refreshRate);
    // The engine's quality level 0-3 (shadow map size, multisampling, draw distance); any other
    // value changes nothing and answers false.
    bool SetQualityLevel(int level);
    int GetQualityLevel() const;

    RenderDevice& GetDevice() { return *_device; }
    RenderBackend GetBackend() const { return _device->GetBackend(); }

    // Fills `frame` from the scene's active render components (RenderFrame calls it).
    void Gather(FrameDescription& frame);

    // Something that draws over the scene (the UI): called each frame, in the order added, to
    // append its quads for a screen of the given size. Returns an id for RemoveOverlayProvider.
    using OverlayProvider = std::function<void(std::vector<OverlayQuad>& quads, int width, int height)>;
    int AddOverlayProvider(OverlayProvider provider);
    void RemoveOverlayProvider(int id);

private:
    RenderSystem();
    std::unique_ptr<RenderDevice> _device;
    FrameDescription _frame;
    std::vector<std::pair<int, OverlayProvider>> _overlayProviders;
    int _nextOverlayId = 1;
};

}  // namespace engine
