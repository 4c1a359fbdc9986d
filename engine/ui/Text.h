// Text: a UTF-8 text in its rectangle, shaped and broken into lines by TextLayout, drawn with
// glyphs from the shared glyph atlas (so all texts batch together). Size, colour, alpha,
// alignment and wrapping can change at run time; the layout is rebuilt only when one of them,
// the text or the width changed. No rich text: markup is shown as written.
#pragma once

#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace engine {

enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8
};
enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

class Text : public Graphic {
    ENGINE_COMPONENT(Text)
public:
    std::string text;
    std::string font;  // a FontRegistry chain; "" for the default (DejaVu Sans, then WenQuanYi Micro Hei)
    int fontSize = 14;
    float lineSpacing = 1.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;

    // Texts do not catch pointers unless asked: a label never steals a tap from what lies below it.
    Text() { raycastTarget = false; }

    void SetText(std::string value) { text = std::move(value); }

    // Height of the text wrapped at `width` (or unwrapped when it does not wrap).
    float GetPreferredHeight(float width) const;
    // At the rectangle's current width.
    float preferredHeight() const override;
    // The widest line, unwrapped.
    float preferredWidth() const override;

    // The current layout (built on demand for the current rectangle).
    const TextLayoutResult& layout() const;
    int lineCount() const { return static_cast<int>(layout().lines.size()); }

    void Populate(const UIDrawContext& context) override;

private:
    TextLayoutOptions Options(float width) const;
    mutable TextLayoutResult _layout;
    mutable std::string _builtText;
    mutable TextLayoutOptions _builtOptions;
    mutable bool _built = false;
    mutable unsigned _builtFonts = 0;
    mutable float _width = 0.0f;  // preferredWidth's last answer, for the text and font below
    mutable std::string _widthFor, _widthFont;
    mutable int _widthSize = -1;
    mutable unsigned _widthFonts = 0;
};

}  // namespace engine
