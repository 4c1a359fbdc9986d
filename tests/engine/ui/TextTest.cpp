// Text: code point substrings, font fallback, line breaking for English and Chinese, the
// no-break space, alignment-independent preferred heights, and the layout cache.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/ui/FontRegistry.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/Utf8Text.h"
#include "tests/engine/ui/UITestSupport.h"

using namespace engine;

namespace {

std::string LineText(const std::string& text, const LaidLine& line) {
    return Utf8::Substring(text, line.start, line.end - line.start);
}

std::vector<std::string> Lines(const std::string& text, float width, int size = 20) {
    TextLayoutOptions o;
    o.fontSize = size;
    o.wrapWidth = width;
    TextLayoutResult r;
    TextLayout::Build(text, o, r);
    std::vector<std::string> out;
    for (auto& l : r.lines) out.push_back(LineText(text, l));
    return out;
}

float Width(const std::string& text, int size = 20) {
    TextLayoutOptions o;
    o.fontSize = size;
    TextLayoutResult r;
    TextLayout::Build(text, o, r);
    return r.width;
}

TEST(Utf8Test, SubstringsCountCodePointsAndNeverSplitACharacter) {
    const std::string s = "ab中文c";  // 中 and 文 are three bytes each
    EXPECT_EQ(Utf8::Length(s), 5);
    EXPECT_EQ(Utf8::Substring(s, 1, 2), "b中");
    EXPECT_EQ(Utf8::Substring(s, 3), "文c");
    EXPECT_EQ(Utf8::Substring(s, 4, 100), "c");
    EXPECT_EQ(Utf8::Substring(s, -3, 1), "a");
    EXPECT_EQ(Utf8::Substring(s, 9, 1), "");
    // A broken sequence reads as one replacement character, never as half a character.
    const std::string broken = std::string("x\xE4\xB8") + "y";
    EXPECT_EQ(Utf8::Length(broken), 4);
    EXPECT_EQ(Utf8::Substring(broken, 3, 1), "y");
}

TEST(TextLayoutTest, MixedEnglishAndChineseFindEveryGlyphThroughTheFallback) {
    TextLayoutOptions o;
    o.fontSize = 32;
    TextLayoutResult r;
    TextLayout::Build("Stage 1 第一关: 纸球 rolls!", o, r);
    ASSERT_EQ(r.faceCount, 2) << "DejaVu Sans and WenQuanYi Micro Hei must both open";
    EXPECT_EQ(r.missingGlyphs, 0);
    bool latin = false, cjk = false;
    for (auto& g : r.glyphs) {
        latin = latin || g.face == 0;
        cjk = cjk || g.face == 1;
        EXPECT_NE(g.glyph, 0u) << "no .notdef boxes";
    }
    EXPECT_TRUE(latin);
    EXPECT_TRUE(cjk);
    // A character no font has is counted, not dropped silently.
    TextLayout::Build("a\U0001FB00b", o, r);
    EXPECT_EQ(r.missingGlyphs, 1);
}

TEST(TextLayoutTest, EnglishBreaksBetweenWordsAndLongWordsBetweenCharacters) {
    float wordWidth = Width("rolling ball");
    auto lines = Lines("rolling ball of paper", wordWidth + 1.0f);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "rolling ball ");  // the space stays at the end of the line it ends
    EXPECT_EQ(lines[1], "of paper");
    // A word wider than the line breaks between its characters.
    lines = Lines("incomprehensibilities", Width("incompre"));
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "incompre");
    std::string joined;
    for (auto& l : lines) joined += l;
    EXPECT_EQ(joined, "incomprehensibilities");
    // Line feeds always break, and an empty line counts.
    lines = Lines("one\n\ntwo", 1000.0f);
    EXPECT_EQ(lines, (std::vector<std::string>{"one\n", "\n", "two"}));
}

TEST(TextLayoutTest, ChineseBreaksBetweenCharactersAndTheNoBreakSpaceHolds) {
    float three = Width("纸球滚");
    auto lines = Lines("纸球滚过木板和石头", three + 0.5f);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "纸球滚");
    EXPECT_EQ(lines[1], "过木板");
    EXPECT_EQ(lines[2], "和石头");
    // Closing punctuation never starts a line: it goes down with the character before it.
    lines = Lines("纸球滚。木板", three + 0.5f);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_NE(Utf8::Substring(lines[1], 0, 1), "。");
    // U+00A0 joins "Stage" and "12" however narrow the line.
    const std::string nbsp = "go to Stage\u00A012 now";
    lines = Lines(nbsp, Width("go to Stage"));
    bool together = false;
    for (auto& l : lines) together = together || l.find("Stage\u00A012") != std::string::npos;
    EXPECT_TRUE(together);
    for (auto& l : lines) EXPECT_NE(l, "Stage\u00A0");
}

TEST(TextLayoutTest, PreferredHeightCountsLinesAtAWidth) {
    TextLayoutOptions o;
    o.fontSize = 40;
    o.lineSpacing = 1.5f;
    TextLayoutResult one;
    TextLayout::Build("纸", o, one);
    float lineHeight = one.lineHeight;
    ASSERT_GT(lineHeight, 40.0f);
    EXPECT_FLOAT_EQ(one.height, lineHeight);
    o.wrapWidth = Width("纸球", 40) + 0.5f;
    EXPECT_FLOAT_EQ(TextLayout::PreferredHeight("纸球纸球纸球", o), lineHeight * (1 + 1.5f * 2));
    EXPECT_EQ(TextLayout::PreferredHeight("", o), 0.0f);
    o.wrapWidth = -1;
    EXPECT_FLOAT_EQ(TextLayout::PreferredHeight("纸球纸球纸球", o), lineHeight);
}

TEST(TextLayoutTest, AMissingFontFileIsReportedOnceAndTheChainGoesOn) {
    GlyphAtlas::Clear();  // fonts tried before (an earlier run of this test) are forgotten
    LogCapture log;
    FontRegistry::Get().Register("Broken",
                                 {{"/nonexistent/NoSuchFont.ttf", 0}, FontRegistry::Get().DefaultChain()[1]});
    TextLayoutOptions o;
    o.font = "Broken";
    o.fontSize = 30;
    TextLayoutResult r;
    TextLayout::Build("纸球", o, r);
    TextLayout::Build("纸球", o, r);
    EXPECT_EQ(log.Count(LogLevel::Error, "NoSuchFont"), 1u);
    EXPECT_EQ(r.faceCount, 1);
    EXPECT_EQ(r.missingGlyphs, 0) << "the CJK font left in the chain still has both characters";
    FontRegistry::Get().Register("Nothing", {{"/nonexistent/Other.ttf", 0}});
    o.font = "Nothing";
    TextLayout::Build("abc", o, r);
    EXPECT_TRUE(r.lines.empty());
    EXPECT_EQ(r.height, 0.0f);
    FontRegistry::Get().Reset();
}

class TextComponentTest : public uitest::UITest {};

TEST_F(TextComponentTest, PreferredHeightFollowsTheRectangleWidthAndSizeChanges) {
    Canvas* canvas = MakeCanvas();
    RectTransform* rt = Node("Text", canvas->transform(), {1000, 100});
    Text* text = rt->gameObject()->AddComponent<Text>();
    text->fontSize = 30;
    text->text = "The paper ball rolls along the rail and drops into the basket";
    float wide = text->preferredHeight();
    EXPECT_EQ(text->lineCount(), 1);
    rt->sizeDelta.x = 300;
    EXPECT_GT(text->preferredHeight(), wide * 2);
    EXPECT_FLOAT_EQ(text->preferredHeight(), text->GetPreferredHeight(300));
    // Run-time size changes take effect at once.
    int lines = text->lineCount();
    text->fontSize = 15;
    EXPECT_LT(text->lineCount(), lines);
    // Overflow never wraps.
    text->horizontalOverflow = HorizontalWrapMode::Overflow;
    EXPECT_EQ(text->lineCount(), 1);
}

TEST_F(TextComponentTest, DrawingBuildsEachGlyphOnceAndAlignsLines) {
    Canvas* canvas = MakeCanvas();
    RectTransform* rt = Node("Text", canvas->transform(), {800, 200});
    Text* text = rt->gameObject()->AddComponent<Text>();
    text->fontSize = 40;
    text->text = "纸球 paper";
    text->alignment = TextAnchor::MiddleCenter;
    std::vector<OverlayQuad> quads;
    UISystem::Draw(quads, 1080, 1920);
    int glyphs = GlyphAtlas::glyphCount();
    ASSERT_EQ(quads.size(), 7u);  // two characters, five letters; the space has no pixels
    float left = 1e9f, right = -1e9f;
    for (auto& q : quads) {
        left = std::min(left, q.position.x);
        right = std::max(right, q.position.x + q.size.x);
        EXPECT_EQ(q.texture, quads[0].texture) << "all glyphs come from one atlas page";
    }
    EXPECT_NEAR((left + right) * 0.5f, 540.0f, 4.0f);  // centred on the screen
    quads.clear();
    UISystem::Draw(quads, 1080, 1920);
    EXPECT_EQ(GlyphAtlas::glyphCount(), glyphs) << "a second frame rasterises nothing";
    // A bouncing node stretches its glyphs rather than rasterising every size it passes through.
    float width = quads[0].size.x;
    rt->transform()->SetLocalScale({0.93f, 0.93f, 1.0f});
    quads.clear();
    UISystem::Draw(quads, 1080, 1920);
    EXPECT_EQ(GlyphAtlas::glyphCount(), glyphs);
    EXPECT_NEAR(quads[0].size.x, width * 0.93f, 1e-3f);
    rt->transform()->SetLocalScale({1, 1, 1});
    // Alpha reaches the quads.
    text->color.a = 0.5f;
    quads.clear();
    UISystem::Draw(quads, 1080, 1920);
    EXPECT_FLOAT_EQ(quads[0].color.a, 0.5f);
}

}  // namespace
