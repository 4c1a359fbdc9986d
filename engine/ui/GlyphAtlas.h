// Rasterised glyphs, packed into shared atlas textures (white with the coverage in alpha, so that
// one texture serves every colour and all texts batch together). A glyph is rasterised the first
// time it is asked for at a pixel size and kept for the run.
#pragma once

#include <glm/vec2.hpp>

#include <memory>
#include <string>

namespace engine {

class Texture2D;

struct GlyphImage {
    const Texture2D* texture = nullptr;  // null for glyphs with no pixels (spaces)
    glm::vec2 uvMin{0.0f}, uvMax{0.0f};  // top-left and bottom-right in the atlas
    int width = 0, height = 0;           // bitmap size in pixels
    int bearingX = 0, bearingY = 0;      // bitmap's top-left from the pen, y up
};

namespace GlyphAtlas {
// `face` is the font's index in the chain named `font`. Null when the font cannot be opened.
const GlyphImage* Get(const std::string& font, int face, unsigned glyph, int pixelSize);
// Glyphs rasterised so far, and the atlas pages in use.
int glyphCount();
int pageCount();
// Forgets every glyph and face (tests, benchmarks of the first build).
void Clear();
}  // namespace GlyphAtlas

}  // namespace engine

namespace engine::GlyphAtlas {
// Sends the pixels of pages changed since the last call to their textures (the UI calls it once
// before drawing, so a frame that adds many glyphs uploads each page once).
void Flush();
}  // namespace engine::GlyphAtlas
