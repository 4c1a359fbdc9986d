// Shared device and picture comparison for the render tests.
#include "tests/engine/render/PictureCompare.h"

#include <stb_image.h>

#include <algorithm>
#include <cstdlib>

namespace rendertest {

// Draws frames on one device kept for the whole process and compares the results pixel by pixel.
// Draw has Device resize it to the wanted size, renders and reads the pixels back into a Picture.
// LoadPng fills the same four-channel layout from a file, so a drawn and a stored picture can both
// go to Compare.
engine::RenderDevice* Device(int width, int height) {
    static std::unique_ptr<engine::RenderDevice> device = [] {
        engine::RenderOptions options;
        options.backend = engine::RenderBackend::Headless;
        options.softwareRendering = true;
        options.width = 320;
        options.height = 180;
        return engine::CreateRenderDevice(options);
    }();
    if (device) device->Resize(width, height);
    return device.get();
}

Picture Draw(const engine::FrameDescription& frame, int width, int height) {
    Picture p;
    engine::RenderDevice* device = Device(width, height);
    if (!device) return p;
    device->Render(frame);
    device->ReadPixels(p.rgba, p.width, p.height);
    return p;
}

bool LoadPng(const std::string& path, Picture& out) {
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) return false;
    out.width = w;
    out.height = h;
    out.rgba.assign(data, data + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(data);
    return true;
}

Difference Compare(const Picture& a, const Picture& b, int channelTolerance) {
    Difference d;
    // Unequal sizes or an empty first picture, such as Draw gives without a device, report 255 and
    // keep the default fraction of 1.0, so they never pass as a match.
    if (a.width != b.width || a.height != b.height || a.rgba.empty()) {
        d.maxChannel = 255;
        return d;
    }
    std::size_t over = 0;
    for (std::size_t i = 0; i < a.rgba.size(); i += 4) {
        int worst = 0;
        for (int c = 0; c < 4; ++c)
            worst = std::max(worst, std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])));
        d.maxChannel = std::max(d.maxChannel, worst);
        // A pixel counts once, however many of its channels exceed the tolerance.
        if (worst > channelTolerance) ++over;
    }
    d.fractionOver = static_cast<double>(over) / (a.rgba.size() / 4);
    return d;
}

}  // namespace rendertest
