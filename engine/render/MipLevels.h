// The smaller levels of a texture's mip chain, made on the CPU. A software rasteriser makes them
// by drawing, and compiles the code for that draw the first time each texture format and size
// class is seen: a tenth of a second each, in the frames that first show a screen.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// The size of the level below one of `size` texels (half, rounded down, at least 1).
inline int NextMipSize(int size) {
    return size > 1 ? size / 2 : 1;
}

// The level below `source` (width × height texels of `channels` bytes, rows in order) into
// `level`, NextMipSize(width) × NextMipSize(height): each texel the bilinear sample of the source
// at its centre, edges clamped, which for an even size is the average of the four texels it
// covers (what a GPU's own mipmap generation gives).
void MakeNextMipLevel(const std::uint8_t* source, int width, int height, int channels,
                      std::vector<std::uint8_t>& level);

}  // namespace engine
