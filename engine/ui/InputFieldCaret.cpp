// The caret is measured on a copy of the text with one more character after it, so the pen
// position after the last character (where a typing caret usually stands) is a glyph's position
// too, trailing spaces included.
#include "engine/ui/InputFieldCaret.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/Utf8Text.h"

namespace engine {

// Measures where the code points of a line stand and draws the selection, the composition
// underline and the caret from that. Measure keeps the x positions from the line's start, CaretX
// adds the text's alignment, and IndexAt reverses it for pointer input. The indices and ranges are
// set from outside, by InputField; Populate turns them into quads and also records the caret's
// screen rectangle.
ENGINE_REGISTER(InputFieldCaret, Graphic) {
    type.Field("selectionColor", &InputFieldCaret::selectionColor);
    type.Field("caretWidth", &InputFieldCaret::caretWidth);
}

Text* InputFieldCaret::text() const {
    return gameObject() ? gameObject()->GetComponent<Text>() : nullptr;
}

void InputFieldCaret::Measure() const {
    Text* t = text();
    if (!t) {
        // One position at 0 keeps the clamp in CaretX and the search in IndexAt valid without a
        // text.
        _positions.assign(1, 0.0f);
        return;
    }
    // CaretX and IndexAt call this again and again, so an unchanged text must not be laid out
    // anew.
    if (t->text == _measuredText && t->font == _measuredFont && t->fontSize == _measuredSize) return;
    _measuredText = t->text;
    _measuredFont = t->font;
    _measuredSize = t->fontSize;
    TextLayoutOptions options;
    options.font = t->font;
    options.fontSize = t->fontSize;
    options.lineSpacing = t->lineSpacing;
    TextLayoutResult layout;
    TextLayout::Build(t->text + "x", options, layout);
    int count = Utf8::Length(t->text);
    // One entry for each code point plus the end: "ab" gets three. -1 marks a code point no glyph
    // has claimed, and the first glyph to claim one wins.
    _positions.assign(static_cast<std::size_t>(count) + 1, -1.0f);
    for (const LaidGlyph& g : layout.glyphs)
        if (g.codePoint >= 0 && g.codePoint <= count && _positions[g.codePoint] < 0.0f)
            _positions[g.codePoint] = g.x;
    // Code points shaped into another's glyph (a cluster) stand where the one before them does.
    float last = 0.0f;
    // Positions 0, -1, 12 become 0, 0, 12.
    for (float& x : _positions) {
        if (x < 0.0f) x = last;
        last = x;
    }
    _lineHeight = layout.lineHeight;
}

float InputFieldCaret::CaretX(int index) const {
    Measure();
    Text* t = text();
    RectTransform* rt = rectTransform();
    if (!t || !rt) return 0.0f;
    UIRect r = rt->rect();
    const TextLayoutResult& shown = t->layout();
    float lineWidth = shown.lines.empty() ? 0.0f : shown.lines[0].width;
    // The alignment value holds the column in its remainder by 3 and the row in its quotient;
    // LineTop reads the row.
    int column = static_cast<int>(t->alignment) % 3;
    float x0 = column == 0   ? r.x
               : column == 1 ? r.x + (r.width - lineWidth) * 0.5f
                             : r.x + r.width - lineWidth;
    index = std::clamp(index, 0, static_cast<int>(_positions.size()) - 1);
    return x0 + _positions[static_cast<std::size_t>(index)];
}

int InputFieldCaret::IndexAt(float localX) const {
    Measure();
    int best = 0;
    float bestDistance = INFINITY;
    for (int i = 0; i < static_cast<int>(_positions.size()); ++i) {
        float d = std::fabs(CaretX(i) - localX);
        // With positions 0, 10 and 20, a tap at 14 gives index 1 and one at 16 gives 2. The strict
        // comparison gives a tie to the lower index.
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

// Local y grows upward, so the top is r.y + height. It reads _lineHeight, so Measure must have run
// first, as it does in Populate.
float InputFieldCaret::LineTop() const {
    Text* t = text();
    RectTransform* rt = rectTransform();
    if (!t || !rt) return 0.0f;
    UIRect r = rt->rect();
    int row = static_cast<int>(t->alignment) / 3;
    return row == 0 ? r.y + r.height : row == 1 ? r.y + (r.height + _lineHeight) * 0.5f : r.y + _lineHeight;
}

void InputFieldCaret::Populate(const UIDrawContext& ctx) {
    Text* t = text();
    if (!t || !rectTransform()) return;
    Measure();
    float top = LineTop(), bottom = top - _lineHeight;
    if (selectionEnd > selectionStart)
        EmitQuad(ctx, {CaretX(selectionStart), bottom}, {CaretX(selectionEnd), top}, {0, 0}, {1, 1}, nullptr,
                 selectionColor);
    Color ink = t->drawColor();
    if (compositionEnd > compositionStart) {
        // Six percent of the line height, but at least one local unit: a height of 30 gives 1.8.
        float thickness = std::max(1.0f, _lineHeight * 0.06f);
        EmitQuad(ctx, {CaretX(compositionStart), bottom}, {CaretX(compositionEnd), bottom + thickness},
                 {0, 0}, {1, 1}, nullptr, ink);
    }
    float x = CaretX(caretIndex);
    // Where the caret is on the screen, drawn or blinked off: the input method opens beside it.
    glm::vec2 a(ctx.localToScreen * glm::vec4(x, top, 0.0f, 1.0f));
    glm::vec2 b(ctx.localToScreen * glm::vec4(x + caretWidth, bottom, 0.0f, 1.0f));
    // The map may flip y, so the corners are sorted before the size is taken. The size is kept at
    // one pixel or more after rounding down.
    glm::vec2 lo = glm::min(a, b), hi = glm::max(a, b);
    _screenCaret = {static_cast<int>(lo.x), static_cast<int>(lo.y),
                    std::max(1, static_cast<int>(hi.x - lo.x)), std::max(1, static_cast<int>(hi.y - lo.y))};
    // Centred on x, half the width to each side, in the text's ink multiplied by the caret's own
    // colour.
    if (showCaret)
        EmitQuad(ctx, {x - caretWidth * 0.5f, bottom}, {x + caretWidth * 0.5f, top}, {0, 0}, {1, 1}, nullptr,
                 ink * color);
}

}  // namespace engine
