// A 2D picture on the CPU side with its sampling settings: RGBA8, or one coverage byte a pixel read
// as white with that alpha (glyph pages: a quarter of the memory). The GPU back end uploads it (with
// mipmaps) the first time it is used and again only after a change; a texture that can make its
// pixels again keeps no CPU copy once uploaded.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Color.h"
#include "engine/render/RenderResource.h"

namespace engine {

enum class TextureWrapMode { Repeat, Clamp };
enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureFormat { RGBA8, Alpha8 };

class Texture2D : public RenderResource {
public:
    // A texture of the given size filled with `fill` (its alpha alone for Alpha8).
    Texture2D(int width, int height, Color fill = Colors::white, TextureFormat format = TextureFormat::RGBA8);
    ~Texture2D();

    std::string name;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;
    FilterMode filterMode = FilterMode::Trilinear;
    // Most filtering at grazing angles this texture takes: 0 follows the quality level; 1 turns it
    // off (scenery under haze, where it would cost a CPU rasteriser much and show nothing).
    int anisoLevel = 0;
    // Whether the back end keeps the smaller levels: off for a texture only ever read at its full
    // size (the sky's clouds), which then takes three quarters of the memory and no time to make them.
    bool mipmaps = true;

    int GetWidth() const { return _width; }
    int GetHeight() const { return _height; }
    TextureFormat GetFormat() const { return _format; }
    int BytesPerPixel() const { return _format == TextureFormat::Alpha8 ? 1 : 4; }
    // Rows top first, BytesPerPixel() bytes a pixel.
    const std::vector<std::uint8_t>& GetPixels() const {
        if (_make) MakePixels();
        return _pixels;
    }
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);
    void SetPixels(std::vector<std::uint8_t> pixels);  // must hold width × height × BytesPerPixel() bytes
    // Call after SetPixel (SetPixels marks the change itself).
    void Apply() { MarkChanged(); }

    // A PNG (or any picture stb_image reads); null with an error line when it cannot be read.
    static std::shared_ptr<Texture2D> LoadFromFile(const std::filesystem::path& path);
    static std::shared_ptr<Texture2D> LoadFromMemory(const std::uint8_t* data, std::size_t size,
                                                     const std::string& name);
    // The shared 1 × 1 white texture used where a material has none.
    static const std::shared_ptr<Texture2D>& White();
    // A width × height texture whose pixels `make` gives on their first use (drawing, reading or
    // writing a pixel), so that a texture nothing draws (in a headless run) costs nothing. A made
    // texture of another size is refused with an error line and leaves the texture white.
    static std::shared_ptr<Texture2D> Deferred(int width, int height,
                                               std::function<std::shared_ptr<Texture2D>()> make);
    // Whether the pixels are still to be made.
    bool IsDeferred() const { return static_cast<bool>(_make); }
    // How to make these pixels again (a deferred texture's recipe, a picture's file). With one, a
    // drawing back end lets go of the pixels once it holds its own copy (ReleasePixels), and they
    // are made again only if something reads them later (a greyscale copy, another back end).
    // Changing a pixel drops it: the pixels are then the only copy.
    void SetRemake(std::function<std::shared_ptr<Texture2D>()> remake) { _remake = std::move(remake); }
    // Frees the pixels when they can be made again; a back end calls it once it has its own copy.
    void ReleasePixels() const;
    // While on (a back end that draws is open), a deferred texture starts making its pixels on a
    // worker as soon as it is made, so that they are ready, or nearly, by its first draw: the
    // scene's noise is made while it loads instead of in the frame that first shows it.
    static void SetMakeAhead(bool on);

private:
    void MakePixels() const;
    void StartMaking() const;

    int _width;
    int _height;
    TextureFormat _format;
    mutable std::vector<std::uint8_t> _pixels;
    mutable std::function<std::shared_ptr<Texture2D>()> _make;
    mutable std::function<std::shared_ptr<Texture2D>()> _remake;
};

using TexturePtr = std::shared_ptr<Texture2D>;

}  // namespace engine
