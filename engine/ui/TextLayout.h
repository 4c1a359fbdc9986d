// Shaping and line breaking: a UTF-8 text becomes lines of positioned glyphs, in layout units
// (pixels at the font size, before any canvas scaling). Each code point takes the first font of
// the chain that has it, runs of one font are shaped with HarfBuzz, and lines break where the
// Unicode line-breaking rules allow (between CJK characters, never at U+00A0); a word longer than
// the width breaks between characters. No rich text: tags are shown as written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct LaidGlyph {
    int face = 0;        // index of the font in the chain (the glyph atlas key)
    unsigned glyph = 0;  // glyph index in that font
    float x = 0.0f;      // pen position from the line's start
    float y = 0.0f;      // offset from the baseline, up positive
    int codePoint = 0;   // index of the code point it comes from
};

struct LaidLine {
    int firstGlyph = 0, glyphCount = 0;
    int start = 0, end = 0;  // code points [start, end), trailing spaces and the break included
    float width = 0.0f;      // without trailing white space
};

struct TextLayoutOptions {
    std::string font;  // a FontRegistry chain name; "" for the default
    int fontSize = 14;
    float lineSpacing = 1.0f;  // multiplies the font's line height between baselines
    float wrapWidth = -1.0f;   // < 0: no wrapping (only line feeds break)
};

struct TextLayoutResult {
    std::vector<LaidGlyph> glyphs;
    std::vector<LaidLine> lines;
    float lineHeight = 0.0f;  // the primary font's height at the size
    float ascender = 0.0f;    // baseline of the first line below the top
    float width = 0.0f;       // the widest line
    float height = 0.0f;      // lineHeight × (1 + lineSpacing × (lines − 1)); 0 for no text
    int missingGlyphs = 0;    // code points no font of the chain has
    int faceCount = 0;
};

namespace TextLayout {
void Build(std::string_view text, const TextLayoutOptions& options, TextLayoutResult& out);
// Only the height of Build's result.
float PreferredHeight(std::string_view text, const TextLayoutOptions& options);
}  // namespace TextLayout

}  // namespace engine
