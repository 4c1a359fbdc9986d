// Text layout caching and glyph quads.
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/TypeBuilder.h"
#include "engine/ui/FontRegistry.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Measures a text and draws it as one quad per glyph. Options gathers the fields that shape the
// layout, layout() rebuilds the cached result when one of them, the text or the font registry's
// version differs, and Populate places the lines in the rectangle and emits the quads. Alignment
// and vertical overflow are applied only in Populate, so changing them costs no new layout. The
// fields are compared on use, so they can be assigned directly without a notification.
ENGINE_ENUM(TextAnchor, {{"UpperLeft", 0},
                         {"UpperCenter", 1},
                         {"UpperRight", 2},
                         {"MiddleLeft", 3},
                         {"MiddleCenter", 4},
                         {"MiddleRight", 5},
                         {"LowerLeft", 6},
                         {"LowerCenter", 7},
                         {"LowerRight", 8}});
ENGINE_ENUM(HorizontalWrapMode, {{"Wrap", 0}, {"Overflow", 1}});
ENGINE_ENUM(VerticalWrapMode, {{"Truncate", 0}, {"Overflow", 1}});

ENGINE_REGISTER(Text, Graphic) {
    type.Field("text", &Text::text);
    type.Field("font", &Text::font);
    type.Field("fontSize", &Text::fontSize);
    type.Field("lineSpacing", &Text::lineSpacing);
    type.Field("alignment", &Text::alignment);
    type.Field("horizontalOverflow", &Text::horizontalOverflow);
    type.Field("verticalOverflow", &Text::verticalOverflow);
}

TextLayoutOptions Text::Options(float width) const {
    TextLayoutOptions o;
    o.font = font;
    o.fontSize = fontSize;
    o.lineSpacing = lineSpacing;
    // A negative wrap width means no wrapping to TextLayout. A rectangle of negative width is
    // therefore raised to 0, or its text would stop wrapping.
    o.wrapWidth = horizontalOverflow == HorizontalWrapMode::Wrap ? std::max(width, 0.0f) : -1.0f;
    return o;
}

float Text::GetPreferredHeight(float width) const {
    return TextLayout::PreferredHeight(text, Options(width));
}

float Text::preferredHeight() const {
    return layout().height;
}

float Text::preferredWidth() const {
    // Layout groups ask every frame: measured again only when the text or its font changed.
    unsigned fonts = FontRegistry::Get().version();
    // Line spacing is not compared because it does not affect the width.
    if (_widthFor != text || _widthSize != fontSize || _widthFont != font || _widthFonts != fonts) {
        TextLayoutOptions o = Options(0.0f);
        // Options gave 0 here for a wrapping text, which would break it at nearly every character.
        o.wrapWidth = -1.0f;
        // Shared by all texts to reuse its memory; only the width is taken from it.
        static TextLayoutResult r;
        TextLayout::Build(text, o, r);
        _width = r.width;
        _widthFor = text;
        _widthSize = fontSize;
        _widthFont = font;
        _widthFonts = fonts;
    }
    return _width;
}

const TextLayoutResult& Text::layout() const {
    RectTransform* rt = rectTransform();
    TextLayoutOptions o = Options(rt ? rt->rect().width : 0.0f);
    unsigned fonts = FontRegistry::Get().version();
    // A text that does not wrap has a wrap width of -1 whatever its rectangle, so resizing it does
    // not rebuild the layout.
    if (!_built || _builtText != text || o.font != _builtOptions.font ||
        o.fontSize != _builtOptions.fontSize || o.lineSpacing != _builtOptions.lineSpacing ||
        o.wrapWidth != _builtOptions.wrapWidth || fonts != _builtFonts) {
        TextLayout::Build(text, o, _layout);
        _builtText = text;
        _builtOptions = o;
        _builtFonts = fonts;
        _built = true;
    }
    return _layout;
}

void Text::Populate(const UIDrawContext& ctx) {
    RectTransform* rt = rectTransform();
    if (!rt || text.empty()) return;
    const TextLayoutResult& l = layout();
    // A font chain without any face gives no lines even for a non-empty text.
    if (l.lines.empty()) return;
    UIRect r = rt->rect();
    // The anchors number a grid of three by three, row by row: LowerCenter = 7 gives column 1 and
    // row 2. Reordering the enum would break this.
    int column = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
    float step = l.lineHeight * lineSpacing;
    // Lines that fit (all of them when the text may overflow vertically).
    int shown = static_cast<int>(l.lines.size());
    if (verticalOverflow == VerticalWrapMode::Truncate) {
        shown = 0;
        // The first line needs its full height and each further one a step. With a line height of
        // 20, a step of 20 and a rectangle 50 high, 20 and 40 fit but 60 does not, so two lines
        // show.
        while (shown < static_cast<int>(l.lines.size()) && l.lineHeight + step * shown <= r.height + 0.01f)
            ++shown;
        if (shown == 0) return;
    }
    float blockHeight = l.lineHeight + step * (shown - 1);
    // y grows upwards here and r.y is the bottom edge. A block of 40 in a rectangle of 50 at y = 0
    // has its top at 50, 45 or 40 for the upper, middle or lower row.
    float top = row == 0   ? r.y + r.height
                : row == 1 ? r.y + (r.height + blockHeight) * 0.5f
                           : r.y + blockHeight;
    // Glyphs are rasterised for the canvas's scale only: a node scaled by a tween stretches them
    // for a moment instead of filling the atlas with every size it passes through.
    // Bounded: an absurd size from data must not ask FreeType for a giant bitmap.
    int pixelSize = std::clamp(static_cast<int>(std::lround(fontSize * ctx.canvasScale)), 1, 512);
    // What the node's own scale adds to the canvas's: a pixel scale of 3 on a canvas scale of 2
    // stretches the glyphs by 1.5.
    float stretch = ctx.canvasScale > 0.0f ? ctx.pixelScale / ctx.canvasScale : 1.0f;
    bool exact = std::abs(stretch - 1.0f) < 1e-4f;
    Color c = drawColor();
    for (int li = 0; li < shown; ++li) {
        const LaidLine& line = l.lines[li];
        float x0 = column == 0   ? r.x
                   : column == 1 ? r.x + (r.width - line.width) * 0.5f
                                 : r.x + r.width - line.width;
        float baseline = top - l.ascender - step * li;
        for (int g = line.firstGlyph; g < line.firstGlyph + line.glyphCount; ++g) {
            const LaidGlyph& lg = l.glyphs[g];
            const GlyphImage* img = GlyphAtlas::Get(font, lg.face, lg.glyph, pixelSize);
            if (!img || !img->texture) continue;
            // The pen on the screen, snapped to whole pixels so that glyphs stay crisp.
            glm::vec2 pen(ctx.localToScreen * glm::vec4(x0 + lg.x, baseline + lg.y, 0.0f, 1.0f));
            // Stretched glyphs are not snapped, since rounding would make them jump from pixel to
            // pixel during a tween.
            if (exact) pen = glm::round(pen);
            glm::vec2 topLeft = pen + glm::vec2(img->bearingX, -img->bearingY) * stretch;
            EmitScreenQuad(ctx, topLeft, glm::vec2(img->width, img->height) * stretch, img->uvMin, img->uvMax,
                           img->texture, c);
        }
    }
}

}  // namespace engine
