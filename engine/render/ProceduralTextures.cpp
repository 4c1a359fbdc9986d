// Noise recipes for the built-in textures. Noise periods are powers of two that divide the texture
// so that every texture wraps without a seam.
#include "engine/render/ProceduralTextures.h"

#include <stb_perlin.h>

#include <cmath>
#include <future>
#include <glm/common.hpp>
#include <glm/gtc/constants.hpp>
#include <vector>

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

std::uint8_t Byte(float v) {
    return static_cast<std::uint8_t>(glm::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

template <typename F>
TexturePtr Make(int w, int h, const char* name, F&& color) {
    auto texture = std::make_shared<Texture2D>(w, h);
    texture->name = name;
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    auto rows = [&](int first, int end) {
        for (int y = first; y < end; ++y)
            for (int x = 0; x < w; ++x) {
                Color c = color((x + 0.5f) / w, (y + 0.5f) / h);
                std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
                p[0] = Byte(c.r);
                p[1] = Byte(c.g);
                p[2] = Byte(c.b);
                p[3] = Byte(c.a);
            }
    };
    // Each pixel depends on its place alone: bands of rows are made side by side (a texture in the
    // first frame, the sky's, is waited for), the first on this thread.
    constexpr int kBands = 4;
    std::vector<std::future<void>> bands;
    for (int band = 1; band < kBands; ++band)
        bands.push_back(std::async(std::launch::async, rows, h * band / kBands, h * (band + 1) / kBands));
    rows(0, h / kBands);
    for (std::future<void>& band : bands) band.get();
    texture->SetPixels(std::move(px));
    return texture;
}

float Seed(std::uint32_t seed) {
    return static_cast<float>(seed % 97u) * 1.37f + 0.5f;
}

// A value in 0..1 for a cell of a grid: each tile or field its own shade.
float Hash01(int x, int y, std::uint32_t seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u ^
                      seed * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xFFFFu) / 65535.0f;
}

}  // namespace

TexturePtr Paper(int size, std::uint32_t seed) {
    float z = Seed(seed);
    return Make(size, size, "Paper", [&](float u, float v) {
        float fibres = TilingFbm(u, v * 0.25f, 32, 3, z) * 0.5f + TilingFbm(u, v, 64, 2, z + 7.0f) * 0.5f;
        float blotch = TilingFbm(u, v, 4, 3, z + 3.0f);
        // Crumpled: fold lines from two noise fields, each fold lit on one side and shaded on the other.
        float foldA = TilingFbm(u, v, 2, 2, z + 11.0f), foldB = TilingFbm(u, v, 4, 2, z + 13.0f);
        float crease = 1.0f - glm::smoothstep(0.0f, 0.03f, std::fabs(foldA));
        float creaseB = 1.0f - glm::smoothstep(0.0f, 0.025f, std::fabs(foldB));
        float facets =
            0.05f * glm::clamp(foldA * 6.0f, -1.0f, 1.0f) + 0.04f * glm::clamp(foldB * 6.0f, -1.0f, 1.0f);
        float shade = 0.88f + 0.05f * fibres + 0.04f * blotch + facets - 0.12f * crease - 0.08f * creaseB;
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

TexturePtr PavedFloor(int tiles, int size, std::uint32_t seed) {
    float z = Seed(seed);
    tiles = std::max(tiles, 1);
    return Make(size, size, "PavedFloor", [&](float u, float v) {
        // Rows laid in running bond: every other row shifted by half a stone.
        float tv = v * tiles;
        int cy = static_cast<int>(std::floor(tv)) % tiles;
        float tu = u * tiles + (cy % 2 == 1 ? 0.5f : 0.0f);
        int cx = static_cast<int>(std::floor(tu)) % tiles;
        // Each stone's shade: from pale sand to a warm ochre, a little lighter or darker.
        float tone = Hash01(cx, cy, seed), bright = Hash01(cx + 17, cy + 5, seed);
        glm::vec3 sand(0.86f, 0.76f, 0.6f), ochre(0.8f, 0.6f, 0.42f);
        glm::vec3 base = glm::mix(sand, ochre, tone * 0.8f) * (0.9f + 0.14f * bright);
        float fu = tu - std::floor(tu), fv = tv - std::floor(tv);
        // Worn edges: the grout line wobbles with noise so the stones look cut, not printed.
        float wobble = 0.012f * TilingFbm(u, v, 16, 2, z + 2.0f);
        float edge = std::min(std::min(fu, 1.0f - fu), std::min(fv, 1.0f - fv)) + wobble;
        float grout = 1.0f - glm::smoothstep(0.012f, 0.028f, edge);
        float bevel = glm::smoothstep(0.028f, 0.09f, edge);
        float grain = TilingFbm(u, v, 64, 3, z) * 0.5f + TilingFbm(u, v, 8, 3, z + 4.0f) * 0.5f;
        float speckle = TilingFbm(u, v, 128, 1, z + 8.0f);
        glm::vec3 c = base * (0.92f + 0.1f * grain + 0.05f * speckle) * (0.86f + 0.14f * bevel);
        c = glm::mix(c, glm::vec3(0.42f, 0.36f, 0.3f), grout);
        return Color(c, 1.0f);
    });
}

TexturePtr Fields(int fields, int size, std::uint32_t seed) {
    float z = Seed(seed);
    fields = std::max(fields, 1);
    return Make(size, size, "Fields", [&](float u, float v) {
        // Field boundaries wander a little, so the patchwork does not look ruled.
        float wu = u + 0.25f / fields * TilingFbm(u, v, 4, 2, z + 1.0f);
        float wv = v + 0.25f / fields * TilingFbm(u, v, 4, 2, z + 2.0f);
        float fu = wu * fields, fv = wv * fields;
        int cx = static_cast<int>(std::floor(fu)), cy = static_cast<int>(std::floor(fv));
        cx = ((cx % fields) + fields) % fields;
        cy = ((cy % fields) + fields) % fields;
        // Some fields are split in two, across or along, so field sizes vary.
        float split = Hash01(cx + 11, cy + 23, seed);
        float du0 = fu - std::floor(fu), dv0 = fv - std::floor(fv);
        int half = split < 0.3f ? (du0 > 0.5f ? 1 : 0) : split < 0.6f ? (dv0 > 0.5f ? 1 : 0) : 0;
        float kind = Hash01(cx + 57 * half, cy, seed), shade = Hash01(cx + 31, cy + 7 + 13 * half, seed);
        glm::vec3 c;
        if (kind < 0.45f)
            c = glm::mix(glm::vec3(0.3f, 0.5f, 0.24f), glm::vec3(0.4f, 0.58f, 0.28f), shade);  // pasture
        else if (kind < 0.65f)
            c = glm::mix(glm::vec3(0.72f, 0.66f, 0.36f), glm::vec3(0.8f, 0.72f, 0.42f), shade);  // wheat
        else if (kind < 0.8f)
            c = glm::mix(glm::vec3(0.5f, 0.58f, 0.3f), glm::vec3(0.58f, 0.62f, 0.32f), shade);  // hay
        else {
            // Ploughed earth in furrows across the field.
            float furrow = 0.5f + 0.5f * std::sin((shade > 0.5f ? fu : fv) * 40.0f);
            c = glm::mix(glm::vec3(0.46f, 0.36f, 0.26f), glm::vec3(0.54f, 0.43f, 0.31f), furrow);
        }
        float grain = TilingFbm(u, v, 64, 3, z + 6.0f) * 0.5f + TilingFbm(u, v, 8, 2, z + 9.0f) * 0.5f;
        c *= 0.92f + 0.16f * grain;
        // Hedgerows along the boundaries.
        float du = du0, dv = dv0;
        float edge = std::min(std::min(du, 1.0f - du), std::min(dv, 1.0f - dv));
        if (split < 0.3f)
            edge = std::min(edge, std::fabs(du - 0.5f));
        else if (split < 0.6f)
            edge = std::min(edge, std::fabs(dv - 0.5f));
        float hedge = 1.0f - glm::smoothstep(0.008f, 0.02f, edge + 0.012f * TilingFbm(u, v, 32, 2, z + 4.0f));
        c = glm::mix(c, glm::vec3(0.2f, 0.32f, 0.16f), hedge * 0.9f);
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
