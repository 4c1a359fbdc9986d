// Noise recipes for the built-in textures. Noise periods are powers of two that divide the texture
// so that every texture wraps without a seam.
#include "engine/render/ProceduralTextures.h"

#include <stb_perlin.h>

#include <cmath>
#include <glm/common.hpp>
#include <glm/gtc/constants.hpp>

namespace engine::ProceduralTextures {

namespace {

// Fractal noise of a tiling period `period` (a power of two up to 256) over u, v in 0..1.
float TilingFbm(float u, float v, int period, int octaves, float z) {
    float sum = 0.0f, amp = 0.5f, norm = 0.0f;
    for (int o = 0; o < octaves && period <= 256; ++o) {
        sum += amp * stb_perlin_noise3(u * period, v * period, z, period, period, 0);
        norm += amp;
        amp *= 0.5f;
        period *= 2;
    }
    return norm > 0 ? sum / norm : 0.0f;  // about −1..1
}

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(glm::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

template <typename F>
TexturePtr Make(int w, int h, const char* name, F&& color) {
    auto texture = std::make_shared<Texture2D>(w, h);
    texture->name = name;
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color c = color((x + 0.5f) / w, (y + 0.5f) / h);
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
            p[0] = Byte(c.r);
            p[1] = Byte(c.g);
            p[2] = Byte(c.b);
            p[3] = Byte(c.a);
        }
    texture->SetPixels(std::move(px));
    return texture;
}

float Seed(std::uint32_t seed) { return static_cast<float>(seed % 97u) * 1.37f + 0.5f; }

}  // namespace

TexturePtr Paper(int size, std::uint32_t seed) {
    float z = Seed(seed);
    return Make(size, size, "Paper", [&](float u, float v) {
        float fibres = TilingFbm(u, v * 0.25f, 32, 3, z) * 0.5f + TilingFbm(u, v, 64, 2, z + 7.0f) * 0.5f;
        float blotch = TilingFbm(u, v, 4, 3, z + 3.0f);
        float crease = 1.0f - glm::smoothstep(0.0f, 0.03f, std::fabs(TilingFbm(u, v, 2, 2, z + 11.0f)));
        float shade = 0.9f + 0.05f * fibres + 0.04f * blotch - 0.08f * crease;
        return Color(shade * 0.98f, shade * 0.96f, shade * 0.9f, 1.0f);
    });
}

TexturePtr WoodGrain(int size, std::uint32_t seed) {
    float z = Seed(seed);
    return Make(size, size, "WoodGrain", [&](float u, float v) {
        // Rings across u, stretched along v, wobbled by low noise; fine grain on top.
        float wobble = TilingFbm(u, v, 2, 3, z) * 1.5f;
        float rings = u * 8.0f + wobble;
        float ring = 0.5f + 0.5f * std::sin(rings * glm::two_pi<float>());
        ring = std::pow(ring, 3.0f);
        float grain = TilingFbm(u, v * 0.0625f, 128, 2, z + 5.0f);
        glm::vec3 light(0.78f, 0.58f, 0.36f), dark(0.52f, 0.33f, 0.18f);
        glm::vec3 c = glm::mix(light, dark, ring * 0.7f) * (0.95f + 0.08f * grain);
        return Color(c, 1.0f);
    });
}

TexturePtr Stone(int size, std::uint32_t seed) {
    float z = Seed(seed);
    return Make(size, size, "Stone", [&](float u, float v) {
        float base = TilingFbm(u, v, 4, 5, z);
        float speckle = TilingFbm(u, v, 64, 2, z + 9.0f);
        float crack = 1.0f - glm::smoothstep(0.0f, 0.025f, std::fabs(TilingFbm(u, v, 4, 3, z + 17.0f)));
        float shade = 0.55f + 0.18f * base + 0.06f * speckle - 0.22f * crack;
        return Color(shade * 0.97f, shade * 0.97f, shade, 1.0f);
    });
}

TexturePtr TiledFloor(Color first, Color second, int tiles, int size, std::uint32_t seed) {
    float z = Seed(seed);
    tiles = std::max(tiles, 1);
    return Make(size, size, "TiledFloor", [&](float u, float v) {
        float tu = u * tiles, tv = v * tiles;
        int cell = static_cast<int>(std::floor(tu)) + static_cast<int>(std::floor(tv));
        glm::vec3 base = glm::vec3(cell % 2 == 0 ? first : second);
        float fu = tu - std::floor(tu), fv = tv - std::floor(tv);
        float edge = std::min(std::min(fu, 1.0f - fu), std::min(fv, 1.0f - fv));
        float grout = 1.0f - glm::smoothstep(0.01f, 0.025f, edge);
        float bevel = glm::smoothstep(0.025f, 0.06f, edge);
        float grain = TilingFbm(u, v, 64, 3, z) * 0.5f + TilingFbm(u, v, 8, 3, z + 4.0f) * 0.5f;
        glm::vec3 c = base * (0.9f + 0.12f * grain) * (0.88f + 0.12f * bevel);
        c = glm::mix(c, glm::vec3(first + second) * 0.225f, grout);  // one grout colour for both tiles
        return Color(c, 1.0f);
    });
}

TexturePtr Checker(Color first, Color second, int cells, int size) {
    cells = std::max(cells, 1);
    return Make(size, size, "Checker", [&](float u, float v) {
        int cell = static_cast<int>(std::floor(u * cells)) + static_cast<int>(std::floor(v * cells));
        return cell % 2 == 0 ? first : second;
    });
}

TexturePtr Clouds(int width, int height, std::uint32_t seed) {
    float z = Seed(seed);
    auto texture = Make(width, height, "Clouds", [&](float u, float v) {
        // v = 0 at the zenith, 1 at the horizon. Clouds gather toward the horizon.
        float elevation = 1.0f - v;
        float n = TilingFbm(u, v * 0.25f, 8, 5, z) * 0.5f + 0.5f;
        float cover = glm::smoothstep(0.48f, 0.7f, n + 0.15f * (1.0f - elevation));
        float shade = 0.9f + 0.12f * glm::smoothstep(0.5f, 0.85f, n);
        float fadeTop = glm::smoothstep(0.0f, 0.35f, v);
        return Color(shade, shade, std::min(shade + 0.03f, 1.0f), cover * fadeTop);
    });
    texture->wrapMode = TextureWrapMode::Repeat;
    return texture;
}

}  // namespace engine::ProceduralTextures
