// Picture tests: read a reference PNG, count the pixels where a drawn picture differs from it
// beyond a per-channel tolerance (in the whole picture or in one screen box), take a drawn picture
// as the new reference when ROLLWORK_UPDATE_PICTURES is set, and keep what was drawn beside the
// test's temporary files on a mismatch so that someone can look at it. Header-only, like the
// game fixtures that use it.
#pragma once

#include <stb_image.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/RenderDevice.h"

namespace testsupport {

// llvmpipe draws the same bytes on every run; the tolerance only absorbs another LLVM's rounding:
// a channel may differ by this much, and a small share of pixels (edges) by more.
constexpr int kPictureChannelTolerance = 3;

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};

// A screen rectangle in picture pixels (rows top first), half-open.
struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int Area() const { return std::max(0, x1 - x0) * std::max(0, y1 - y0); }
};

inline bool LoadPng(const std::string& path, Picture& out) {
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) return false;
    out.width = w;
    out.height = h;
    out.rgba.assign(data, data + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(data);
    return true;
}

inline bool Beyond(const Picture& a, const Picture& b, std::size_t pixel,
                   int tolerance = kPictureChannelTolerance) {
    for (int c = 0; c < 4; ++c)
        if (std::abs(int(a.rgba[pixel * 4 + c]) - int(b.rgba[pixel * 4 + c])) > tolerance) return true;
    return false;
}

// Share of the pixels of `box` (the whole picture when empty) beyond the channel tolerance; 1 when
// the pictures differ in size or one is empty.
inline double FractionBeyond(const Picture& a, const Picture& b, Box box = {},
                             int tolerance = kPictureChannelTolerance) {
    if (a.width != b.width || a.height != b.height || a.rgba.empty()) return 1.0;
    if (box.Area() == 0) box = {0, 0, a.width, a.height};
    std::size_t over = 0;
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x)
            if (Beyond(a, b, static_cast<std::size_t>(y) * a.width + x, tolerance)) ++over;
    return static_cast<double>(over) / box.Area();
}

// The switch that takes what the tests draw as their new references.
inline bool UpdatingPictures() {
    return std::getenv("ROLLWORK_UPDATE_PICTURES") != nullptr;
}

// Writes `p` as the reference at `path` (its folder made if missing); false when it cannot.
inline bool WriteReference(const std::string& path, const Picture& p) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    return engine::WritePng(path, p.rgba, p.width, p.height);
}

// Writes `p` beside the test's temporary files and returns its path, for a failure message.
inline std::string KeepForLooking(const Picture& p, const std::string& name) {
    std::string path = (std::filesystem::path(::testing::TempDir()) / name).string();
    engine::WritePng(path, p.rgba, p.width, p.height);
    return path;
}

}  // namespace testsupport
