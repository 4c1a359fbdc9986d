// Shaping with font fallback (HarfBuzz per run of one font) and greedy line breaking on the
// break opportunities of libunibreak.
#include "engine/ui/TextLayout.h"

#include <linebreak.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/ui/FontFaces.h"
#include "engine/ui/Utf8Text.h"

namespace engine {

namespace {

using fontfaces::Face;

// Turns UTF-8 text into positioned glyphs grouped in lines. Build picks a font face for each code
// point, shapes each run of one face with HarfBuzz, asks libunibreak where lines may break, and
// then fills lines greedily from the advances. Code point indices tie the stages together: faces,
// advances and first glyphs are stored per code point, while offsets lead from them to bytes. The
// working arrays live in one shared Scratch and the faces are resized during shaping, so two calls
// of Build must not overlap.
bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000;
}
bool IsLineFeed(char32_t c) {
    return c == U'\n' || c == U'\r' || c == 0x2028 || c == 0x2029;
}
// Characters that take the font of their neighbours rather than choosing one of their own.
bool IsNeutral(char32_t c) {
    return IsSpace(c) || IsLineFeed(c) || c == 0xA0 || (c >= 0x300 && c < 0x370) || c == 0x200D ||
           (c >= 0xFE00 && c <= 0xFE0F);
}

int ChooseFace(const std::vector<Face*>& faces, char32_t c, int previous, bool& missing) {
    missing = false;
    // A neutral character stays in the current face if that face has it, so a space between two
    // words in a fallback font does not split their run.
    if (IsNeutral(c) && previous >= 0 && FT_Get_Char_Index(faces[previous]->ft, c) != 0) return previous;
    for (std::size_t i = 0; i < faces.size(); ++i)
        if (FT_Get_Char_Index(faces[i]->ft, c) != 0) return static_cast<int>(i);
    // Line feeds need no glyph, so they do not count as missing.
    missing = !IsLineFeed(c);
    // Staying with the previous face keeps the run whole, and a character that no face has is
    // drawn with that face's glyph 0.
    return previous >= 0 ? previous : 0;
}

struct Scratch {
    std::u32string cps;
    std::basic_string<int> offsets;
    std::vector<int> faceOf;
    std::vector<float> advance;     // per code point
    std::vector<char> breaks;       // per byte
    std::vector<LaidGlyph> shaped;  // x relative to the text's start
    std::vector<int> firstGlyphOf;  // per code point: first shaped glyph, or -1
    hb_buffer_t* buffer = nullptr;
    Scratch() {
        // libunibreak needs this before its first use; the static in S() makes it run once.
        init_linebreak();
        buffer = hb_buffer_create();
    }
    ~Scratch() { hb_buffer_destroy(buffer); }
};
Scratch& S() {
    static Scratch s;
    return s;
}

}  // namespace

void TextLayout::Build(std::string_view text, const TextLayoutOptions& options, TextLayoutResult& out) {
    out.glyphs.clear();
    out.lines.clear();
    out.width = out.height = 0.0f;
    out.missingGlyphs = 0;
    auto& faces = fontfaces::Chain(options.font);
    out.faceCount = static_cast<int>(faces.size());
    int size = std::max(1, options.fontSize);
    if (faces.empty()) {
        out.lineHeight = out.ascender = 0.0f;
        return;
    }
    Face* primary = faces[0];
    float upem = static_cast<float>(primary->ft->units_per_EM);
    // Font units scaled to pixels: a height of 2560 at 2048 units per em and size 16 gives 20. The
    // first face sets this for all lines, even those that use fallback faces.
    out.lineHeight = primary->ft->height * size / upem;
    out.ascender = primary->ft->ascender * size / upem;
    // An empty text keeps a height of 0 but already has its line height and ascender.
    if (text.empty()) return;

    Scratch& s = S();
    s.cps.clear();
    s.offsets.clear();
    Utf8::CodePointOffsets(text, &s.cps, &s.offsets);
    // Replaced bytes must not reach HarfBuzz as they were: shape a clean copy.
    std::string clean = Utf8::Encode(s.cps);
    // The clean copy may differ in length from the input, so the offsets are taken again from it.
    // They need n + 1 entries, the last being the end of the text, because runs and breaks read
    // offsets[i + 1].
    s.offsets.clear();
    Utf8::CodePointOffsets(clean, nullptr, &s.offsets);
    const int n = static_cast<int>(s.cps.size());

    // 1. A font for each code point.
    s.faceOf.assign(n, 0);
    int previous = -1;
    for (int i = 0; i < n; ++i) {
        bool missing = false;
        s.faceOf[i] = ChooseFace(faces, s.cps[i], previous, missing);
        if (missing) ++out.missingGlyphs;
        previous = s.faceOf[i];
    }
    // 2. Shape each run of one font, in the context of the whole text.
    s.shaped.clear();
    s.advance.assign(n, 0.0f);
    s.firstGlyphOf.assign(n, -1);
    float pen = 0.0f;
    for (int runStart = 0; runStart < n;) {
        int runEnd = runStart + 1;
        while (runEnd < n && s.faceOf[runEnd] == s.faceOf[runStart]) ++runEnd;
        Face* face = faces[s.faceOf[runStart]];
        face->SetPixelSize(size);
        hb_buffer_clear_contents(s.buffer);
        // The whole text is passed with the run as a range, so HarfBuzz sees the neighbouring
        // characters and its clusters are byte offsets into the whole text.
        hb_buffer_add_utf8(s.buffer, clean.data(), static_cast<int>(clean.size()), s.offsets[runStart],
                           s.offsets[runEnd] - s.offsets[runStart]);
        hb_buffer_guess_segment_properties(s.buffer);
        // Set after the guess, which picks a direction from the script and would otherwise win.
        hb_buffer_set_direction(s.buffer, HB_DIRECTION_LTR);  // right-to-left scripts are not used
        hb_shape(face->hb, s.buffer, nullptr, 0);
        unsigned count = 0;
        hb_glyph_info_t* info = hb_buffer_get_glyph_infos(s.buffer, &count);
        hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(s.buffer, &count);
        int cp = runStart;
        for (unsigned g = 0; g < count; ++g) {
            // The cluster is a byte offset; the two loops below move cp to the code point that
            // holds it. The glyph of a ligature falls on its first code point, and the others keep
            // an advance of 0 and no first glyph.
            int byte = static_cast<int>(info[g].cluster);
            while (cp + 1 < runEnd && s.offsets[cp + 1] <= byte) ++cp;
            while (cp > runStart && s.offsets[cp] > byte) --cp;
            // HarfBuzz positions are in 64ths of a pixel here.
            float adv = pos[g].x_advance / 64.0f;
            if (!IsLineFeed(s.cps[cp])) {
                LaidGlyph lg;
                lg.face = s.faceOf[runStart];
                lg.glyph = info[g].codepoint;
                lg.x = pen + pos[g].x_offset / 64.0f;
                lg.y = pos[g].y_offset / 64.0f;
                lg.codePoint = cp;
                if (s.firstGlyphOf[cp] < 0) s.firstGlyphOf[cp] = static_cast<int>(s.shaped.size());
                s.shaped.push_back(lg);
                s.advance[cp] += adv;
                pen += adv;
            }
        }
        runStart = runEnd;
    }

    // 3. Break opportunities after each code point.
    s.breaks.assign(clean.size(), LINEBREAK_NOBREAK);
    set_linebreaks_utf8(reinterpret_cast<const utf8_t*>(clean.data()), clean.size(), nullptr,
                        s.breaks.data());
    // libunibreak puts its answer on the last byte of a character: for one of three bytes at
    // offset 0 that is byte 2, or offsets[1] - 1.
    auto breakAfter = [&](int i) { return s.breaks[s.offsets[i + 1] - 1]; };

    // 4. Greedy lines.
    const bool wrap = options.wrapWidth >= 0.0f;
    const float limit = options.wrapWidth + 0.001f;  // rounding must not push a fitting word down
    auto addLine = [&](int start, int end) {
        LaidLine line;
        line.start = start;
        line.end = end;
        // Trailing spaces and line feeds stay in the line's range, and the glyphs of spaces are
        // kept, but they do not count in its width, so centred and right-aligned lines are placed
        // by their visible part.
        int visibleEnd = end;
        while (visibleEnd > start && (IsSpace(s.cps[visibleEnd - 1]) || IsLineFeed(s.cps[visibleEnd - 1])))
            --visibleEnd;
        float lineStartX = 0.0f;
        bool first = true;
        line.firstGlyph = static_cast<int>(out.glyphs.size());
        for (int i = start; i < end; ++i) {
            int g = s.firstGlyphOf[i];
            if (g < 0) continue;
            for (; g < static_cast<int>(s.shaped.size()) && s.shaped[g].codePoint == i; ++g) {
                if (first) {
                    lineStartX = s.shaped[g].x;
                    first = false;
                }
                LaidGlyph lg = s.shaped[g];
                // Glyph positions run on through the whole text; taking off the first one's makes
                // each line start at 0.
                lg.x -= lineStartX;
                out.glyphs.push_back(lg);
            }
        }
        line.glyphCount = static_cast<int>(out.glyphs.size()) - line.firstGlyph;
        float w = 0.0f;
        for (int i = start; i < visibleEnd; ++i) w += s.advance[i];
        line.width = w;
        out.width = std::max(out.width, w);
        out.lines.push_back(line);
    };
    int lineStart = 0;
    float width = 0.0f;  // of [lineStart, i]
    int lastBreak = -1;  // a break is allowed after this code point
    float widthAtBreak = 0.0f;
    for (int i = 0; i < n; ++i) {
        char32_t c = s.cps[i];
        if (IsLineFeed(c)) {
            // "\r\n" is one break
            if (c == U'\r' && i + 1 < n && s.cps[i + 1] == U'\n') continue;
            addLine(lineStart, i + 1);
            lineStart = i + 1;
            width = 0.0f;
            lastBreak = -1;
            continue;
        }
        width += s.advance[i];
        // Spaces may hang over the edge. With a limit of 50 and advances of 10, "abc def" reaches
        // 60 at 'e': the break after the space cuts at 4, the first line is 30 wide and the next
        // begins with "de" at 20.
        if (wrap && !IsSpace(c) && width > limit && i > lineStart) {
            int cut = lastBreak >= lineStart ? lastBreak + 1 : i;  // a long word breaks between characters
            addLine(lineStart, cut);
            lineStart = cut;
            width = 0.0f;
            for (int k = cut; k <= i; ++k) width += s.advance[k];
            // The cut was at the latest break, so no break is known yet in the new line.
            lastBreak = -1;
            // The rest may still be too wide (a very long word): break it again at this character.
            while (width > limit && i > lineStart) {
                int end = lineStart;
                float w = 0.0f;
                while (end < i && w + s.advance[end] <= limit) w += s.advance[end++];
                // Takes at least one character even if it is wider than the limit; otherwise the
                // loop would not advance.
                if (end == lineStart) ++end;
                addLine(lineStart, end);
                lineStart = end;
                width = 0.0f;
                for (int k = end; k <= i; ++k) width += s.advance[k];
            }
        }
        if (i + 1 < n && breakAfter(i) == LINEBREAK_ALLOWBREAK) {
            lastBreak = i;
            widthAtBreak = width;
        }
    }
    (void)widthAtBreak;
    // Adds the last line, and an empty one after a closing line feed: "a\n" has two lines.
    if (lineStart < n || out.lines.empty() || IsLineFeed(s.cps[n - 1])) addLine(lineStart, n);
    int lines = static_cast<int>(out.lines.size());
    // The first line counts in full and the others by the spacing: three lines of 20 at spacing
    // 1.5 give 20 * (1 + 1.5 * 2) = 80.
    out.height = out.lineHeight * (1.0f + options.lineSpacing * (lines - 1));
}

float TextLayout::PreferredHeight(std::string_view text, const TextLayoutOptions& options) {
    static TextLayoutResult result;
    Build(text, options, result);
    return result.height;
}

}  // namespace engine
