// Glyph rasterisation into shelf-packed pages 1024 wide and 256 tall (taller for a glyph that needs
// it). A page only fills; a changed page is uploaded once before the frame that uses it.
#include "engine/ui/GlyphAtlas.h"

#include <cstring>
#include <unordered_map>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/ui/FontFaces.h"

namespace engine {

namespace {
constexpr int kPageWidth = 1024;
// A screen's texts fill a few shelves: a page this tall holds them in a quarter of the memory of a
// square one (its pixels are kept on both sides, the driver's with their smaller levels).
constexpr int kPageHeight = 256;
constexpr int kTallestPage = 1024;
constexpr int kPadding = 1;  // keeps bilinear sampling from bleeding in the neighbours

struct Page {
    std::shared_ptr<Texture2D> texture;
    std::vector<std::uint8_t> pixels;
    int height = kPageHeight;
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
    bool dirty = false;
};

struct Key {
    const void* face;
    unsigned glyph;
    int size;
    bool operator==(const Key&) const = default;
};
struct KeyHash {
    std::size_t operator()(const Key& k) const {
        return std::hash<const void*>()(k.face) ^ (std::size_t(k.glyph) * 0x9E3779B97F4A7C15ull) ^
               (std::size_t(k.size) << 40);
    }
};

struct Atlas {
    std::vector<Page> pages;
    std::unordered_map<Key, GlyphImage, KeyHash> glyphs;

    bool Place(int w, int h, int& page, int& x, int& y) {
        if (w + 2 * kPadding > kPageWidth || h + 2 * kPadding > kTallestPage) return false;
        for (;;) {
            if (pages.empty()) NewPage(h + 2 * kPadding);
            Page& p = pages.back();
            if (p.shelfX + w + 2 * kPadding > kPageWidth) {
                p.shelfX = 0;
                p.shelfY += p.shelfHeight;
                p.shelfHeight = 0;
            }
            if (p.shelfY + h + 2 * kPadding <= p.height) {
                page = static_cast<int>(pages.size()) - 1;
                x = p.shelfX + kPadding;
                y = p.shelfY + kPadding;
                p.shelfX += w + 2 * kPadding;
                p.shelfHeight = std::max(p.shelfHeight, h + 2 * kPadding);
                return true;
            }
            NewPage(h + 2 * kPadding);
        }
    }
    // A page of the usual height, or as tall as the power of two that holds a glyph `rows` tall.
    void NewPage(int rows) {
        Page p;
        while (p.height < rows) p.height *= 2;
        // Coverage alone, read as white with that alpha: a tinted quad gives the text's colour,
        // and a page takes a quarter of the memory of RGBA.
        p.texture = std::make_shared<Texture2D>(kPageWidth, p.height, Color(1.0f, 1.0f, 1.0f, 0.0f),
                                                TextureFormat::Alpha8);
        p.texture->name = "UI/Glyphs/" + std::to_string(pages.size());
        p.texture->wrapMode = TextureWrapMode::Clamp;
        p.texture->filterMode = FilterMode::Bilinear;
        pages.push_back(std::move(p));
    }
};
Atlas& A() {
    static Atlas atlas;
    return atlas;
}
}  // namespace

namespace GlyphAtlas {

// Called before drawing: pushes the pixels of changed pages to their textures.
void Flush() {
    for (Page& p : A().pages)
        if (p.dirty) {
            // The page's pixels move into the texture; the next glyph copies them back out, so a
            // page is held once between frames that add glyphs.
            p.texture->SetPixels(std::move(p.pixels));
            p.pixels.clear();
            p.dirty = false;
        }
}

const GlyphImage* Get(const std::string& font, int face, unsigned glyph, int pixelSize) {
    auto& faces = fontfaces::Chain(font);
    if (face < 0 || face >= static_cast<int>(faces.size())) return nullptr;
    fontfaces::Face* f = faces[face];
    Atlas& atlas = A();
    Key key{f, glyph, pixelSize};
    if (auto it = atlas.glyphs.find(key); it != atlas.glyphs.end()) return &it->second;
    GlyphImage image;
    f->SetPixelSize(pixelSize);
    if (FT_Load_Glyph(f->ft, glyph, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) == 0) {
        FT_GlyphSlot slot = f->ft->glyph;
        const FT_Bitmap& bm = slot->bitmap;
        image.width = static_cast<int>(bm.width);
        image.height = static_cast<int>(bm.rows);
        image.bearingX = slot->bitmap_left;
        image.bearingY = slot->bitmap_top;
        int page = 0, x = 0, y = 0;
        if (image.width > 0 && image.height > 0 && bm.pixel_mode == FT_PIXEL_MODE_GRAY &&
            atlas.Place(image.width, image.height, page, x, y)) {
            Page& p = atlas.pages[page];
            if (p.pixels.empty()) p.pixels = p.texture->GetPixels();
            for (int row = 0; row < image.height; ++row) {
                const unsigned char* src = bm.buffer + row * bm.pitch;
                std::memcpy(&p.pixels[std::size_t(y + row) * kPageWidth + x], src, image.width);
            }
            p.dirty = true;
            image.texture = p.texture.get();
            image.uvMin = {float(x) / kPageWidth, float(y) / p.height};
            image.uvMax = {float(x + image.width) / kPageWidth, float(y + image.height) / p.height};
        } else {
            image.width = image.height = 0;
        }
    }
    return &atlas.glyphs.emplace(key, image).first->second;
}

int glyphCount() {
    return static_cast<int>(A().glyphs.size());
}
int pageCount() {
    return static_cast<int>(A().pages.size());
}

void Clear() {
    A().glyphs.clear();
    A().pages.clear();
    fontfaces::CloseAll();
}

}  // namespace GlyphAtlas
}  // namespace engine
