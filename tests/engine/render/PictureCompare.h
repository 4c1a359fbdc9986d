// Rendering helpers for picture tests: one shared off-screen GL device on the CPU rasteriser
// (deterministic pixels), and a tolerant comparison of two pictures.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/RenderDevice.h"

namespace rendertest {

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    const std::uint8_t* At(int x, int y) const {
        return &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    }
};

// The shared headless device (created on first use, resized as asked); null when GL cannot start.
engine::RenderDevice* Device(int width, int height);
Picture Draw(const engine::FrameDescription& frame, int width, int height);
bool LoadPng(const std::string& path, Picture& out);

struct Difference {
    int maxChannel = 0;         // largest difference of one channel
    double fractionOver = 1.0;  // share of pixels with a channel beyond the tolerance
};
Difference Compare(const Picture& a, const Picture& b, int channelTolerance);

}  // namespace rendertest
