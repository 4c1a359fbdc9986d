// Texture storage and picture loading through stb_image.
#include "engine/render/Texture.h"

#include <stb_image.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <glm/common.hpp>

#include "engine/core/Log.h"

namespace engine {

namespace {
std::atomic<bool> g_makeAhead{false};
// Deferred textures made before making ahead was turned on (materials loaded at boot): they start
// when it is.
std::vector<std::weak_ptr<Texture2D>>& WaitingToMake() {
    // Weak pointers, so that waiting here does not keep alive a texture that everyone else has let
    // go of.
    static std::vector<std::weak_ptr<Texture2D>> waiting;
    return waiting;
}

// Adding 0.5 before the cast rounds to the nearest byte: 0.5 becomes 127.5 + 0.5 = 128. The clamp
// keeps the result within 0-255.
std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(glm::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
}  // namespace

// Sizes below 1 become 1, so there is at least one pixel and GetPixel's clamping has a valid
// range.
Texture2D::Texture2D(int width, int height, Color fill, TextureFormat format)
    : RenderResource(RenderResourceKind::Texture),
      _width(std::max(width, 1)),
      _height(std::max(height, 1)),
      _format(format) {
    if (_format == TextureFormat::Alpha8) {
        _pixels.assign(static_cast<std::size_t>(_width) * _height, ToByte(fill.a));
        return;
    }
    _pixels.resize(static_cast<std::size_t>(_width) * _height * 4);
    const std::uint8_t px[4] = {ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)};
    for (std::size_t i = 0; i < _pixels.size(); i += 4) std::copy(px, px + 4, _pixels.begin() + i);
}

Texture2D::~Texture2D() = default;

std::shared_ptr<Texture2D> Texture2D::Deferred(int width, int height,
                                               std::function<std::shared_ptr<Texture2D>()> make) {
    // Constructed as 1 × 1 and given its real size afterwards, so that the full buffer is not
    // allocated before it is needed. Until the recipe runs the size is right but `_pixels` is
    // empty, so code reading `_pixels` must check `_make` first, as GetPixels does.
    auto texture = std::make_shared<Texture2D>(0, 0);
    texture->_width = std::max(width, 1);
    texture->_height = std::max(height, 1);
    texture->_pixels.clear();
    texture->_make = std::move(make);
    if (g_makeAhead)
        texture->StartMaking();
    else
        WaitingToMake().push_back(texture);
    return texture;
}

// Moves the recipe to a worker and puts in its place one that waits for the result, so MakePixels
// works the same either way. The future is shared because std::function needs a copyable callable.
// Dropping the last copy of a future from std::async waits for the worker, so letting go of such a
// texture early can block.
void Texture2D::StartMaking() const {
    // The recipes read only their own arguments; what they give is taken (and, unused, let go of)
    // on this thread.
    std::shared_future<std::shared_ptr<Texture2D>> made = std::async(std::launch::async, std::move(_make));
    _make = [made] { return made.get(); };
}

void Texture2D::SetMakeAhead(bool on) {
    g_makeAhead = on;
    if (!on) return;
    // Textures whose pixels were made or set in the meantime have no recipe left and are skipped.
    // Turning the switch off does not stop work already started.
    for (const std::weak_ptr<Texture2D>& waiting : WaitingToMake())
        if (auto texture = waiting.lock(); texture && texture->_make) texture->StartMaking();
    WaitingToMake().clear();
}

// Runs the recipe and takes over its buffer. `_make` is emptied first, so reading this texture
// from inside its own recipe does not start it again. Size and format must both match; a null
// result counts as a mismatch.
void Texture2D::MakePixels() const {
    auto make = std::move(_make);
    _make = nullptr;
    std::shared_ptr<Texture2D> made = make ? make() : nullptr;
    if (made && made->_width == _width && made->_height == _height && made->_format == _format) {
        made->GetPixels();  // a deferred texture made by `make` makes its own pixels first
        // The made texture loses its pixels here, so a recipe must return a texture that nothing
        // else uses.
        _pixels = std::move(made->_pixels);
        return;
    }
    Log::ErrorF("Render", "Texture '{}': its deferred pixels were not {} × {}", name, _width, _height);
    _pixels.assign(static_cast<std::size_t>(_width) * _height * BytesPerPixel(), 255);
    _remake = nullptr;  // white now, and kept: the recipe gives no pixels to come back to
}

// Does nothing without a way to make the pixels again, or while they are still to be made.
// Swapping with an empty vector gives the memory back, which clear() would not. `_remake` is
// copied, not moved, so the pixels can be released again after the next making.
void Texture2D::ReleasePixels() const {
    if (!_remake || _make) return;
    std::vector<std::uint8_t>().swap(_pixels);
    _make = _remake;
}

Color Texture2D::GetPixel(int x, int y) const {
    if (_make) MakePixels();
    // Reads outside the picture take the nearest edge pixel, so x = -1 reads column 0; SetPixel
    // ignores such positions instead.
    x = std::clamp(x, 0, _width - 1);
    y = std::clamp(y, 0, _height - 1);
    std::size_t at = static_cast<std::size_t>(y) * _width + x;
    if (_format == TextureFormat::Alpha8) return Color(1.0f, 1.0f, 1.0f, _pixels[at] / 255.0f);
    const std::uint8_t* p = &_pixels[at * 4];
    return Color(p[0], p[1], p[2], p[3]) / 255.0f;
}

void Texture2D::SetPixel(int x, int y, Color c) {
    if (_make) MakePixels();
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    // Dropped only once a write is certain: a position outside leaves the recipe in place.
    _remake = nullptr;
    std::size_t at = static_cast<std::size_t>(y) * _width + x;
    if (_format == TextureFormat::Alpha8) {
        _pixels[at] = ToByte(c.a);
        return;
    }
    std::uint8_t* p = &_pixels[at * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

void Texture2D::SetPixels(std::vector<std::uint8_t> pixels) {
    std::size_t needed = static_cast<std::size_t>(_width) * _height * BytesPerPixel();
    // A wrong size leaves the old pixels and both recipes as they were.
    if (pixels.size() != needed) {
        Log::ErrorF("Render", "Texture '{}': SetPixels needs {} bytes, got {}", name, needed, pixels.size());
        return;
    }
    _make = nullptr;  // the pixels given replace the ones still to be made
    _remake = nullptr;
    _pixels = std::move(pixels);
    MarkChanged();
}

std::shared_ptr<Texture2D> Texture2D::LoadFromMemory(const std::uint8_t* data, std::size_t size,
                                                     const std::string& textureName) {
    int w = 0, h = 0, channels = 0;
    // The final 4 asks for four channels whatever the picture holds, so the copy below can count
    // on w × h × 4 bytes.
    stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4);
    if (!pixels) {
        Log::ErrorF("Render", "Cannot read picture '{}': {}", textureName, stbi_failure_reason());
        return nullptr;
    }
    // No remake recipe is set, as the caller's bytes may be gone later; ReleasePixels therefore
    // leaves these pixels in memory.
    auto texture = std::make_shared<Texture2D>(w, h);
    texture->name = textureName;
    texture->SetPixels(std::vector<std::uint8_t>(pixels, pixels + static_cast<std::size_t>(w) * h * 4));
    stbi_image_free(pixels);
    return texture;
}

std::shared_ptr<Texture2D> Texture2D::LoadFromFile(const std::filesystem::path& path) {
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!pixels) {
        Log::ErrorF("Render", "Cannot read picture '{}': {}", path.string(), stbi_failure_reason());
        return nullptr;
    }
    auto texture = std::make_shared<Texture2D>(w, h);
    texture->name = path.stem().string();
    texture->SetPixels(std::vector<std::uint8_t>(pixels, pixels + static_cast<std::size_t>(w) * h * 4));
    stbi_image_free(pixels);
    // Must follow SetPixels, which clears the recipe. If the file has since gone or changed size,
    // MakePixels logs it and the texture turns white.
    texture->SetRemake([path] { return LoadFromFile(path); });
    return texture;
}

const std::shared_ptr<Texture2D>& Texture2D::White() {
    static auto white = [] {
        auto t = std::make_shared<Texture2D>(1, 1, Colors::white);
        t->name = "White";
        return t;
    }();
    return white;
}

}  // namespace engine
