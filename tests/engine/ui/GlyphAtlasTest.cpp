// Glyph pages: glyphs of every size find a place, and each glyph's UVs frame its own pixels on its
// page, whatever the page's height.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Texture.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/TextLayout.h"

using namespace engine;

namespace {

unsigned GlyphOf(const char* text, int size) {
    TextLayoutOptions o;
    o.fontSize = size;
    TextLayoutResult r;
    TextLayout::Build(text, o, r);
    return r.glyphs.empty() ? 0u : r.glyphs[0].glyph;
}

// The coverage inside the glyph's frame on its page, and whether the frame's border (the padding
// around it) is clear.
void Frame(const GlyphImage& image, long& inside, bool& borderClear) {
    GlyphAtlas::Flush();
    const Texture2D& page = *image.texture;
    const auto& pixels = page.GetPixels();
    int x0 = static_cast<int>(std::lround(image.uvMin.x * page.GetWidth()));
    int y0 = static_cast<int>(std::lround(image.uvMin.y * page.GetHeight()));
    inside = 0;
    borderClear = true;
    for (int y = y0 - 1; y <= y0 + image.height; ++y)
        for (int x = x0 - 1; x <= x0 + image.width; ++x) {
            if (x < 0 || y < 0 || x >= page.GetWidth() || y >= page.GetHeight()) continue;
            int value = pixels[static_cast<std::size_t>(y) * page.GetWidth() + x];
            bool border = x < x0 || y < y0 || x >= x0 + image.width || y >= y0 + image.height;
            if (border)
                borderClear = borderClear && value == 0;
            else
                inside += value;
        }
}

}  // namespace

TEST(GlyphAtlasTest, GlyphsOfEverySizeGetAPlaceAndTheirUvsFrameTheirPixels) {
    GlyphAtlas::Clear();
    // Small glyphs share the first page; a glyph taller than that page gets one that holds it; a
    // small one after it still fits.
    struct Case {
        const char* text;
        int size;
    } cases[] = {{"A", 24}, {"g", 40}, {"W", 600}, {"k", 30}};
    const Texture2D* firstPage = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.size));
        unsigned glyph = GlyphOf(c.text, c.size);
        ASSERT_NE(glyph, 0u);
        const GlyphImage* image = GlyphAtlas::Get("", 0, glyph, c.size);
        ASSERT_NE(image, nullptr);
        ASSERT_NE(image->texture, nullptr) << "a glyph with pixels must be placed";
        const Texture2D& page = *image->texture;
        EXPECT_GE(page.GetHeight(), image->height + 2);
        EXPECT_FLOAT_EQ((image->uvMax.x - image->uvMin.x) * page.GetWidth(),
                        static_cast<float>(image->width));
        EXPECT_FLOAT_EQ((image->uvMax.y - image->uvMin.y) * page.GetHeight(),
                        static_cast<float>(image->height));
        EXPECT_LE(image->uvMax.y, 1.0f);
        long inside = 0;
        bool borderClear = false;
        Frame(*image, inside, borderClear);
        EXPECT_GT(inside, 0) << "the frame must hold the glyph's coverage";
        EXPECT_TRUE(borderClear) << "the padding around a glyph stays clear";
        if (!firstPage) firstPage = image->texture;
        if (c.size <= 40) {
            EXPECT_LT(page.GetHeight(), 1024) << "small glyphs need no square page";
        }
    }
    EXPECT_EQ(GlyphAtlas::Get("", 0, GlyphOf("A", 24), 24)->texture, firstPage)
        << "kept, not rasterised again";
    EXPECT_GE(GlyphAtlas::pageCount(), 2);
}
