// The typewriter's units: pieces split at spaces, commas and periods (leading blanks kept in front),
// or characters that are whole UTF-8 code points, in Chinese and English mixed.
#include <gtest/gtest.h>

#include "game/story/TalkReveal.h"

using game::TalkReveal;

TEST(TalkReveal, PiecesOfTwoWordsJoinedByACommaAndEndedByAPeriod) {
    TalkReveal r = TalkReveal::ByPieces("Hello, world.");
    ASSERT_EQ(r.Units(), 4u);  // "Hello", "" (between comma and space), "world", "" (after the period)
    EXPECT_EQ(r.Shown(0), "");
    EXPECT_EQ(r.Shown(1), "Hello");
    EXPECT_EQ(r.Shown(2), "Hello,");
    EXPECT_EQ(r.Shown(3), "Hello, world");
    EXPECT_EQ(r.Shown(4), "Hello, world.");
    EXPECT_EQ(r.Shown(99), "Hello, world.");
}

TEST(TalkReveal, LeadingBlanksStayInFrontOfTheFirstPiece) {
    TalkReveal r = TalkReveal::ByPieces("  Roll on");
    ASSERT_EQ(r.Units(), 2u);
    EXPECT_EQ(r.Shown(1), "  Roll");
    EXPECT_EQ(r.Shown(2), "  Roll on");
}

TEST(TalkReveal, MixedChineseAndEnglishNeverShowsHalfACharacter) {
    const std::string line = "工头：Roll 吧。";  // 3-byte characters among 1-byte ones
    TalkReveal chars = TalkReveal::ByCharacters(line);
    ASSERT_EQ(chars.Units(), 10u);
    std::vector<std::string> expected = {
        "工",        "工头",       "工头：",      "工头：R",       "工头：Ro",
        "工头：Rol", "工头：Roll", "工头：Roll ", "工头：Roll 吧", "工头：Roll 吧。"};
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(chars.Shown(i + 1), expected[i]) << i;

    // In pieces, the Chinese runs between separators stay whole.
    TalkReveal pieces = TalkReveal::ByPieces(line);
    ASSERT_EQ(pieces.Units(), 2u);
    EXPECT_EQ(pieces.Shown(1), "工头：Roll");
    EXPECT_EQ(pieces.Shown(2), line);
}

TEST(TalkReveal, AnEmptyLineHasOneEmptyPieceAndNoCharacters) {
    EXPECT_EQ(TalkReveal::ByPieces("").Units(), 1u);
    EXPECT_EQ(TalkReveal::ByCharacters("").Units(), 0u);
    EXPECT_EQ(TalkReveal::ByCharacters("").Shown(3), "");
}
