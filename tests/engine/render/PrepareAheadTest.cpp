// A frame that shows none of its scene (a stage loading behind its cover) makes the scene's GPU
// copies ahead, so the frame that first shows it sends no textures or meshes.
#include <gtest/gtest.h>

#include "engine/render/RenderDevice.h"
#include "tests/engine/render/PictureCompare.h"
#include "tests/engine/render/PictureScene.h"

using namespace engine;

TEST(PrepareAheadTest, AFrameThatSeesNothingMakesTheSceneReadyForTheFrameThatDoes) {
    RenderDevice* device = rendertest::Device(320, 180);
    if (!device) GTEST_SKIP() << "no OpenGL through EGL on this machine";
    rendertest::PictureScene scene;
    FrameDescription frame;
    scene.Fill(frame);
    const glm::mat4 onTheScene = frame.cameras[0].cameraToWorld;
    frame.cameras[0].cameraToWorld = rendertest::PictureScene::LookFrom({0, -5000, 5000}, {0, -5000, 5010});
    long long sentAhead = 0;
    for (int i = 0; i < 3; ++i) {
        device->Render(frame);
        EXPECT_EQ(device->GetStats().visibleItems, 0);
        sentAhead += device->GetStats().uploadedBytes;
    }
    EXPECT_GE(sentAhead, 128 * 128 * 4);  // the ball's texture, at least

    frame.cameras[0].cameraToWorld = onTheScene;
    device->Render(frame);
    EXPECT_GT(device->GetStats().visibleItems, 0);
    EXPECT_LT(device->GetStats().uploadedBytes, 128 * 128 * 4);  // instances only
}

TEST(PrepareAheadTest, ItemsOnALayerNoCameraShowsAreLeftAlone) {
    RenderDevice* device = rendertest::Device(320, 180);
    if (!device) GTEST_SKIP() << "no OpenGL through EGL on this machine";
    rendertest::PictureScene scene;
    FrameDescription frame;
    scene.Fill(frame);
    for (DrawItem& item : frame.draws) item.layer = 5;
    for (CameraView& camera : frame.cameras) camera.cullingMask = ~(1u << 5);
    device->Render(frame);  // the sky and the shadow map take what they need
    for (int i = 0; i < 3; ++i) {
        device->Render(frame);
        EXPECT_EQ(device->GetStats().visibleItems, 0);
        EXPECT_EQ(device->GetStats().uploadedBytes, 0);
    }
}
