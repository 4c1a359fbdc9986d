// Reading the last frame back as top-first RGBA rows (screenshots, picture tests).
#include "engine/render/GlRenderDeviceImpl.h"

namespace engine {
namespace gldevice {

bool GlRenderDevice::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    // A frame drawn straight into a window is not kept: the window's buffers are undefined once shown.
    if (!_fbo) return false;
    _context->MakeCurrent();
    width = _width;
    height = _height;
    std::size_t row = static_cast<std::size_t>(_width) * 4;
    rgba.resize(row * _height);
    while (glGetError() != GL_NO_ERROR) {
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL rows run bottom first; pictures run top first.
    std::vector<std::uint8_t> swap(row);
    for (int y = 0; y < _height / 2; ++y) {
        std::uint8_t* a = &rgba[y * row];
        std::uint8_t* b = &rgba[(_height - 1 - y) * row];
        std::memcpy(swap.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, swap.data(), row);
    }
    return glGetError() == GL_NO_ERROR;
}

}  // namespace gldevice
}  // namespace engine
