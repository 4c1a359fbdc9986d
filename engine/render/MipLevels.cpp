// Mip levels by bilinear sampling at each smaller texel's centre (see MipLevels.h).
#include "engine/render/MipLevels.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Where a smaller texel's centre falls in the source along one axis: the two texels either side
// and the weight of the second, in 256ths.
struct Tap {
    int first, second;
    int weight;
};

// Blends as a rasteriser's 8-bit filter does (weights in 256ths, rounded), so that the levels
// come out byte for byte as the driver's own generation made them.
int Blend(int from, int to, int weight) {
    return from + (((to - from) * weight + 128) >> 8);
}

void TapsAlong(int sourceSize, int levelSize, std::vector<Tap>& taps) {
    taps.resize(static_cast<std::size_t>(levelSize));
    float scale = static_cast<float>(sourceSize) / static_cast<float>(levelSize);
    for (int i = 0; i < levelSize; ++i) {
        float at = (static_cast<float>(i) + 0.5f) * scale - 0.5f;
        float below = std::floor(at);
        int first = static_cast<int>(below);
        taps[static_cast<std::size_t>(i)] = {std::clamp(first, 0, sourceSize - 1),
                                             std::clamp(first + 1, 0, sourceSize - 1),
                                             static_cast<int>((at - below) * 256.0f + 0.5f)};
    }
}

// Both sizes even: each texel the blend of the 2 × 2 below it at half weights, row by row.
void HalveEven(const std::uint8_t* source, int width, int height, int channels, std::uint8_t* out) {
    const std::size_t stride = static_cast<std::size_t>(width) * channels;
    for (int y = 0; y < height / 2; ++y) {
        const std::uint8_t* top = source + 2 * static_cast<std::size_t>(y) * stride;
        const std::uint8_t* bottom = top + stride;
        for (int x = 0; x < width / 2; ++x, top += 2 * channels, bottom += 2 * channels)
            for (int c = 0; c < channels; ++c)
                *out++ = static_cast<std::uint8_t>(Blend(Blend(top[c], top[c + channels], 128),
                                                         Blend(bottom[c], bottom[c + channels], 128), 128));
    }
}
}  // namespace

void MakeNextMipLevel(const std::uint8_t* source, int width, int height, int channels,
                      std::vector<std::uint8_t>& level) {
    int levelWidth = NextMipSize(width), levelHeight = NextMipSize(height);
    level.resize(static_cast<std::size_t>(levelWidth) * levelHeight * channels);
    if (width % 2 == 0 && height % 2 == 0) {
        HalveEven(source, width, height, channels, level.data());
        return;
    }
    std::vector<Tap> columns, rows;
    TapsAlong(width, levelWidth, columns);
    TapsAlong(height, levelHeight, rows);
    auto texel = [&](int x, int y, int c) {
        return static_cast<int>(source[(static_cast<std::size_t>(y) * width + x) * channels + c]);
    };
    std::uint8_t* out = level.data();
    for (const Tap& row : rows)
        for (const Tap& column : columns)
            for (int c = 0; c < channels; ++c) {
                int top = Blend(texel(column.first, row.first, c), texel(column.second, row.first, c),
                                column.weight);
                int bottom = Blend(texel(column.first, row.second, c), texel(column.second, row.second, c),
                                   column.weight);
                *out++ = static_cast<std::uint8_t>(std::clamp(Blend(top, bottom, row.weight), 0, 255));
            }
}

}  // namespace engine
