// The null back end: accepts frames and does nothing with them. It still counts what the frame
// holds so that tests without a GPU can see that the scene reached the renderer.
#include <glm/glm.hpp>

#include "engine/core/Log.h"
#include "engine/render/RenderDevice.h"

namespace engine {

namespace {

class NullRenderDevice final : public RenderDevice {
public:
    NullRenderDevice(int width, int height) : _width(width), _height(height) {}
    RenderBackend GetBackend() const override { return RenderBackend::Null; }
    void Render(const FrameDescription& frame) override {
        _stats = {};
        _stats.visibleItems =
            static_cast<int>((frame.draws.size() + frame.lines.size()) * frame.cameras.size());
    }
    bool ReadPixels(std::vector<std::uint8_t>&, int&, int&) override { return false; }
    int GetWidth() const override { return _width; }
    int GetHeight() const override { return _height; }
    void Resize(int width, int height) override {
        _width = std::max(width, 1);
        _height = std::max(height, 1);
    }
    const RenderStats& GetStats() const override { return _stats; }

private:
    int _width, _height;
    RenderStats _stats;
};

}  // namespace

std::unique_ptr<RenderDevice> CreateNullRenderDevice(int width, int height) {
    return std::make_unique<NullRenderDevice>(std::max(width, 1), std::max(height, 1));
}

}  // namespace engine
