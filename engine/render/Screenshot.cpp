// PNG writing through stb_image_write.
#include <stb_image_write.h>

#include "engine/core/Log.h"
#include "engine/render/RenderDevice.h"

namespace engine {

bool WritePng(const std::string& path, const std::vector<std::uint8_t>& rgba, int width, int height) {
    // The cast comes first so that the product is computed in size_t, not int. A 1280 × 720
    // picture needs 1280 × 720 × 4 = 3,686,400 bytes; a larger buffer passes, and its tail is not
    // written.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) {
        Log::ErrorF("Render", "Cannot write '{}': no picture to write", path);
        return false;
    }
    // The last argument is the length of a row in bytes: rows follow each other without padding.
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        Log::ErrorF("Render", "Cannot write '{}'", path);
        return false;
    }
    return true;
}

bool SaveScreenshot(RenderDevice& device, const std::string& path) {
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;
    if (!device.ReadPixels(rgba, width, height)) {
        Log::ErrorF("Render", "Cannot take a screenshot '{}': this renderer keeps no picture", path);
        return false;
    }
    // WritePng has already logged why it failed, so no second line is added here.
    if (!WritePng(path, rgba, width, height)) return false;
    Log::InfoF("Render", "Screenshot written to '{}' ({}x{})", path, width, height);
    return true;
}

}  // namespace engine
