// The smaller mip levels made on the CPU: their sizes, and each texel the filtered sample of the
// level above at its centre, rounded as the rasteriser's 8-bit filter rounds.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/MipLevels.h"

using namespace engine;

TEST(MipLevelsTest, EachTexelIsTheFilteredSampleAtItsCentre) {
    struct Case {
        const char* what;
        int width, height, channels;
        std::vector<std::uint8_t> source, expected;
    };
    const Case cases[] = {
        // Even sizes: the four texels a smaller one covers, blended across then down.
        {"2x2 to 1x1", 2, 2, 1, {10, 20, 30, 40}, {25}},
        {"rounding of a half", 2, 2, 1, {0, 1, 1, 1}, {1}},
        {"4x2 RGBA to 2x1",
         4,
         2,
         4,
         {0, 0, 0, 255, 255, 255, 255, 255, 8, 8, 8, 8, 4, 4, 4, 4,  //
          0, 0, 0, 255, 255, 255, 255, 255, 8, 8, 8, 8, 4, 4, 4, 4},
         {128, 128, 128, 255, 6, 6, 6, 6}},
        // An odd size: the centre of 3 texels is the middle one, unblended.
        {"3x1 to 1x1", 3, 1, 1, {0, 90, 255}, {90}},
        // 5 to 2: the centres fall a quarter past texel 0 and three quarters past texel 3.
        {"5x1 to 2x1", 5, 1, 1, {0, 100, 0, 0, 200}, {75, 50}},
        // A 1-texel axis stays one texel; the other still halves.
        {"1x4 to 1x2", 1, 4, 1, {0, 100, 50, 50}, {50, 50}},
        {"1x1 stays", 1, 1, 4, {1, 2, 3, 4}, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> level;
        MakeNextMipLevel(c.source.data(), c.width, c.height, c.channels, level);
        EXPECT_EQ(level, c.expected);
    }
}

TEST(MipLevelsTest, AChainEndsAtOneTexelAndKeepsAFlatColourFlat) {
    int width = 1024, height = 256, levels = 1;
    std::vector<std::uint8_t> level(static_cast<std::size_t>(width) * height * 4), next;
    for (std::size_t i = 0; i < level.size(); i += 4)
        level[i] = 17, level[i + 1] = 99, level[i + 2] = 200, level[i + 3] = 255;
    while (width > 1 || height > 1) {
        MakeNextMipLevel(level.data(), width, height, 4, next);
        width = NextMipSize(width);
        height = NextMipSize(height);
        ASSERT_EQ(next.size(), static_cast<std::size_t>(width) * height * 4);
        level.swap(next);
        ++levels;
    }
    EXPECT_EQ(levels, 11);  // as many as the GPU storage holds for 1024 × 256
    EXPECT_EQ(level, (std::vector<std::uint8_t>{17, 99, 200, 255}));
}
