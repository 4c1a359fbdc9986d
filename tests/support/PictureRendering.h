// Drawing for picture tests: the headless EGL renderer on the CPU rasteriser at a given size with
// the quality and render settings at their defaults, one frame drawn and read back, and the
// comparison with a reference picture that every picture test makes the same way. Header-only,
// like PictureCompare.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/PictureCompare.h"

namespace testsupport {

// Beyond the channel tolerance, a small share of pixels (edges) may differ.
constexpr double kMaxPictureFractionOver = 0.002;

// Starts the software renderer; false when this machine has no OpenGL through EGL (the test
// skips then).
inline bool StartPictureRenderer(int width, int height) {
    engine::QualitySettings::SetQualityLevel(engine::QualitySettings::defaultLevel);
    engine::RenderSettings::Reset();
    engine::RenderOptions options;
    options.backend = engine::RenderBackend::Headless;
    options.width = width;
    options.height = height;
    options.softwareRendering = true;
    return engine::RenderSystem::Get().Init(options);
}

inline void StopPictureRenderer() {
    engine::RenderSystem::Get().Shutdown();
    engine::RenderSettings::Reset();
}

// Draws one frame of whatever is loaded and reads it back.
inline Picture DrawPicture() {
    Picture p;
    engine::RenderSystem& render = engine::RenderSystem::Get();
    render.RenderFrame();
    render.GetDevice().ReadPixels(p.rgba, p.width, p.height);
    return p;
}

// Compares `picture` with the reference at `reference` (taking it as the reference when updating);
// on a mismatch keeps what was drawn as `name`.actual.png and names it.
inline void ExpectMatchesReference(const Picture& picture, const std::string& reference,
                                   const std::string& name) {
    if (UpdatingPictures()) {
        ASSERT_TRUE(WriteReference(reference, picture));
    }
    Picture expected;
    ASSERT_TRUE(LoadPng(reference, expected))
        << "no reference picture; run once with ROLLWORK_UPDATE_PICTURES=1 and look at " << reference;
    double over = FractionBeyond(picture, expected);
    EXPECT_LE(over, kMaxPictureFractionOver)
        << "the picture changed (" << over * 100
        << "% of pixels); drawn: " << KeepForLooking(picture, name + ".actual.png")
        << "; when it changed on purpose, regenerate the reference";
}

}  // namespace testsupport
