// Textures made from noise at start-up, so that every surface has its own look without a single
// downloaded picture: paper, wood grain, stone, a tiled floor, paving, farmland, a checker and a
// cloud panorama for the sky. Each tiles seamlessly (the clouds wrap around horizontally) and is
// deterministic.
#pragma once

#include <cstdint>

#include "engine/render/Texture.h"

namespace engine::ProceduralTextures {

TexturePtr Paper(int size = 256, std::uint32_t seed = 1);
TexturePtr WoodGrain(int size = 256, std::uint32_t seed = 2);
TexturePtr Stone(int size = 256, std::uint32_t seed = 3);
// `tiles` × `tiles` tiles alternating between the two colours, with grout lines and a grainy surface.
TexturePtr TiledFloor(Color first, Color second, int tiles = 4, int size = 512, std::uint32_t seed = 4);
// Paving stones in warm sandstone tones, each stone its own shade, with worn edges and grout.
TexturePtr PavedFloor(int tiles = 4, int size = 512, std::uint32_t seed = 6);
// Farmland seen from high above: `fields` × `fields` fields of pasture, wheat, hay and ploughed
// earth with hedgerows between them.
TexturePtr Fields(int fields = 6, int size = 512, std::uint32_t seed = 7);
TexturePtr Checker(Color first, Color second, int cells = 8, int size = 64);
// An equirectangular band of the upper sky: RGB white-to-grey clouds, alpha their cover.
TexturePtr Clouds(int width = 1024, int height = 256, std::uint32_t seed = 5);

}  // namespace engine::ProceduralTextures
