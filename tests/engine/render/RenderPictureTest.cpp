// Picture tests on the CPU rasteriser: the fixed scene against its reference picture, and the
// camera features (culling mask, clear flags, viewports, sky, fog, lines) seen in the pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "engine/core/Log.h"
#include "engine/render/LineStrip.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/ProceduralTextures.h"
#include "engine/render/QualitySettings.h"
#include "tests/engine/render/PictureCompare.h"
#include "tests/engine/render/PictureScene.h"
#include "tests/support/TestSupport.h"

using namespace engine;
using rendertest::Picture;

namespace {

constexpr int kWidth = 320, kHeight = 180;
// llvmpipe gives the same bytes on every run; the tolerance only absorbs a different LLVM's
// rounding: a channel may differ by this much, and a few pixels (edges) by more.
constexpr int kChannelTolerance = 3;
constexpr double kMaxFractionOver = 0.002;

const std::string kReference = std::string(ROLLWORK_FIXTURES_DIR) + "/render/picture_scene.png";
const std::string kSkyReference = std::string(ROLLWORK_FIXTURES_DIR) + "/render/sky_horizon.png";

class RenderPictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        QualitySettings::SetQualityLevel(QualitySettings::defaultLevel);
        if (!rendertest::Device(kWidth, kHeight)) GTEST_SKIP() << "no OpenGL through EGL on this machine";
    }
    void TearDown() override { QualitySettings::SetQualityLevel(QualitySettings::defaultLevel); }

    Picture DrawScene(const rendertest::PictureScene& scene) {
        FrameDescription frame;
        scene.Fill(frame);
        return rendertest::Draw(frame, kWidth, kHeight);
    }
    static bool Matches(const Picture& a, const Picture& b) {
        auto d = rendertest::Compare(a, b, kChannelTolerance);
        return d.fractionOver <= kMaxFractionOver;
    }
    static Color PixelColor(const Picture& p, int x, int y) {
        const std::uint8_t* px = p.At(x, y);
        return Color(px[0], px[1], px[2], px[3]) / 255.0f;
    }
};

TEST_F(RenderPictureTest, FixedSceneMatchesItsReferencePicture) {
    rendertest::PictureScene scene;
    Picture picture = DrawScene(scene);
    ASSERT_EQ(picture.width, kWidth);
    if (std::getenv("ROLLWORK_UPDATE_PICTURES")) {
        std::filesystem::create_directories(std::filesystem::path(kReference).parent_path());
        ASSERT_TRUE(WritePng(kReference, picture.rgba, picture.width, picture.height));
    }
    Picture reference;
    ASSERT_TRUE(rendertest::LoadPng(kReference, reference))
        << "no reference picture; run once with ROLLWORK_UPDATE_PICTURES=1 and look at " << kReference;
    auto d = rendertest::Compare(picture, reference, kChannelTolerance);
    EXPECT_LE(d.fractionOver, kMaxFractionOver) << "largest channel difference " << d.maxChannel;
    // The same frame drawn twice gives the same bytes (no state leaks from one frame to the next).
    EXPECT_EQ(DrawScene(scene).rgba, picture.rgba);
}

TEST_F(RenderPictureTest, PictureWithoutTheBallOrTheFloorDoesNotMatch) {
    Picture reference;
    ASSERT_TRUE(rendertest::LoadPng(kReference, reference));
    struct Case {
        const char* name;
        bool ball, floor;
    };
    for (const Case& c : {Case{"no ball", false, true}, Case{"no floor", true, false}}) {
        rendertest::PictureScene scene;
        scene.withBall = c.ball;
        scene.withFloor = c.floor;
        EXPECT_FALSE(Matches(DrawScene(scene), reference)) << c.name;
    }
}

TEST_F(RenderPictureTest, BallCastsAShadowOnTheFloor) {
    rendertest::PictureScene lit;
    Picture withShadow = DrawScene(lit);
    FrameDescription frame;
    lit.Fill(frame);
    frame.lights[0].shadows = LightShadows::None;
    Picture withoutShadow = rendertest::Draw(frame, kWidth, kHeight);
    // Left of and below the ball (the sun shines from the right) the floor is darker with shadows.
    float darker = 0.0f;
    for (int x = 100; x < 150; ++x)
        for (int y = 115; y < 125; ++y)
            darker += glm::length(glm::vec3(PixelColor(withoutShadow, x, y))) -
                      glm::length(glm::vec3(PixelColor(withShadow, x, y)));
    EXPECT_GT(darker / 500.0f, 0.05f);
}

TEST_F(RenderPictureTest, CullingMaskHidesLayersTheCameraDoesNotSee) {
    rendertest::PictureScene scene;
    FrameDescription frame;
    scene.Fill(frame);
    frame.draws[1].layer = 11;  // the ball
    frame.cameras[0].cullingMask = ~(1u << 11);
    Picture hidden = rendertest::Draw(frame, kWidth, kHeight);
    rendertest::PictureScene noBall;
    noBall.withBall = false;
    Picture expected = DrawScene(noBall);
    // The ball's shadow stays (the light still sees the ball), so compare the ball's own area only.
    int same = 0, total = 0;
    for (int x = 145; x < 175; ++x)
        for (int y = 75; y < 100; ++y, ++total)
            same += PixelColor(hidden, x, y) == PixelColor(expected, x, y) ? 1 : 0;
    EXPECT_GT(same, total * 9 / 10);
    frame.cameras[0].cullingMask = 1u << 11;
    Picture onlyBall = rendertest::Draw(frame, kWidth, kHeight);
    EXPECT_NE(PixelColor(onlyBall, 160, 88), PixelColor(expected, 160, 88));
}

TEST_F(RenderPictureTest, ClearFlagsAndViewportsOfSeveralCameras) {
    FrameDescription frame;
    CameraView left;
    left.clearFlags = CameraClearFlags::SolidColor;
    left.backgroundColor = {1.0f, 0.0f, 0.0f, 1.0f};
    left.rect = {0.0f, 0.0f, 0.5f, 1.0f};
    left.depth = 1.0f;
    CameraView full;
    full.clearFlags = CameraClearFlags::SolidColor;
    full.backgroundColor = {0.0f, 0.0f, 1.0f, 1.0f};
    full.depth = 0.0f;  // drawn first although listed second
    CameraView overlay;
    overlay.clearFlags = CameraClearFlags::Depth;  // keeps the colours below
    overlay.depth = 2.0f;
    frame.cameras = {left, full, overlay};
    Picture p = rendertest::Draw(frame, kWidth, kHeight);
    EXPECT_EQ(PixelColor(p, 10, 90), Color(1, 0, 0, 1));
    EXPECT_EQ(PixelColor(p, 310, 90), Color(0, 0, 1, 1));

    // Nothing: the previous frame's pixels stay.
    frame.cameras = {overlay};
    frame.cameras[0].clearFlags = CameraClearFlags::Nothing;
    Picture kept = rendertest::Draw(frame, kWidth, kHeight);
    EXPECT_EQ(PixelColor(kept, 10, 90), Color(1, 0, 0, 1));
}

// A sky camera does not clear the colour first (its sky paints whatever nothing opaque covers):
// nothing of the frame before may show through, and without a sky it still clears to its colour.
TEST_F(RenderPictureTest, SkyCameraLeavesNothingOfThePreviousFrame) {
    rendertest::PictureScene scene;
    FrameDescription sky;
    scene.Fill(sky);
    ASSERT_EQ(sky.cameras.size(), 1u);
    ASSERT_EQ(sky.cameras[0].clearFlags, CameraClearFlags::Skybox);
    FrameDescription solid;
    solid.cameras.resize(1);
    solid.cameras[0].clearFlags = CameraClearFlags::SolidColor;
    std::vector<Picture> pictures;
    for (Color before : {Color(1, 0, 0, 1), Color(0, 0, 1, 1)}) {
        solid.cameras[0].backgroundColor = before;
        rendertest::Draw(solid, kWidth, kHeight);
        pictures.push_back(rendertest::Draw(sky, kWidth, kHeight));
    }
    EXPECT_EQ(pictures[0].rgba, pictures[1].rgba);

    sky.environment.skybox = nullptr;
    sky.cameras[0].backgroundColor = {0, 1, 0, 1};
    Picture noSky = rendertest::Draw(sky, kWidth, kHeight);
    EXPECT_EQ(PixelColor(noSky, kWidth / 2, 2), Color(0, 1, 0, 1));  // above the scene
}

// The sky alone at the horizon, turned and with its hills, the sun low in view: its picture holds the
// gradient, the sun's disc and glow, the clouds and both ranges of hills.
TEST_F(RenderPictureTest, HorizonWithHillsMatchesItsReferencePicture) {
    rendertest::PictureScene scene;
    scene.withFloor = scene.withBall = false;
    scene.skyMaterial->SetColor("_HillColor", {0.32f, 0.52f, 0.4f, 1.0f});
    scene.skyMaterial->SetFloat("_Rotation", 40.0f);
    FrameDescription frame;
    scene.Fill(frame);
    frame.cameras[0].cameraToWorld = rendertest::PictureScene::LookFrom({0, 1, 0}, {0.5f, 1.05f, -1.0f});
    frame.lights[0].direction = glm::normalize(glm::vec3(-0.45f, -0.12f, 1.0f));
    Picture picture = rendertest::Draw(frame, kWidth, kHeight);
    if (std::getenv("ROLLWORK_UPDATE_PICTURES")) {
        ASSERT_TRUE(WritePng(kSkyReference, picture.rgba, kWidth, kHeight));
    }
    Picture expected;
    ASSERT_TRUE(rendertest::LoadPng(kSkyReference, expected))
        << "no reference picture; run once with ROLLWORK_UPDATE_PICTURES=1 and look at " << kSkyReference;
    auto d = rendertest::Compare(picture, expected, kChannelTolerance);
    EXPECT_LE(d.fractionOver, kMaxFractionOver) << "largest channel difference " << d.maxChannel;
}

TEST_F(RenderPictureTest, SkyRotationTurnsTheClouds) {
    rendertest::PictureScene scene;
    FrameDescription frame;
    scene.Fill(frame);
    Picture before = rendertest::Draw(frame, kWidth, kHeight);
    scene.skyMaterial->SetFloat("_Rotation", 90.0f);
    Picture after = rendertest::Draw(frame, kWidth, kHeight);
    int changedInSky = 0;
    for (int x = 0; x < kWidth; ++x)
        if (PixelColor(before, x, 15) != PixelColor(after, x, 15)) ++changedInSky;
    EXPECT_GT(changedInSky, kWidth / 4);
    // The floor does not move.
    EXPECT_EQ(PixelColor(before, 40, 170), PixelColor(after, 40, 170));
}

TEST_F(RenderPictureTest, DenseLinearFogTurnsGeometryToTheFogColour) {
    rendertest::PictureScene scene;
    FrameDescription frame;
    scene.Fill(frame);
    frame.environment.fog = true;
    frame.environment.fogMode = FogMode::Linear;
    frame.environment.fogColor = {1.0f, 0.0f, 1.0f, 1.0f};
    frame.environment.fogStartDistance = 0.0f;
    frame.environment.fogEndDistance = 0.01f;
    Picture p = rendertest::Draw(frame, kWidth, kHeight);
    EXPECT_EQ(PixelColor(p, 160, 88), Color(1, 0, 1, 1));  // the ball
    EXPECT_EQ(PixelColor(p, 40, 170), Color(1, 0, 1, 1));  // the floor
    EXPECT_NE(PixelColor(p, 160, 5), Color(1, 0, 1, 1));   // the sky is not fogged
}

TEST_F(RenderPictureTest, LineRendererDrawsItsPointsAndFollowsChanges) {
    rendertest::PictureScene scene;
    scene.withBall = false;
    LineStrip strip;
    strip.SetPositions({{-2.0f, 0.05f, 0.0f}, {2.0f, 0.05f, 0.0f}});
    FrameDescription frame;
    scene.Fill(frame);
    LineItem line;
    line.strip = &strip;
    line.startWidth = line.endWidth = 0.2f;
    line.startColor = line.endColor = {1.0f, 0.0f, 0.0f, 1.0f};
    frame.lines.push_back(line);
    Picture p = rendertest::Draw(frame, kWidth, kHeight);
    auto reddish = [](Color c) { return c.r > 0.8f && c.g < 0.2f && c.b < 0.2f; };
    int redOnRow = 0;
    for (int y = 0; y < kHeight; ++y)
        if (reddish(PixelColor(p, 160, y))) ++redOnRow;
    EXPECT_GT(redOnRow, 0);
    // Moving the points moves the line (its GPU copy follows the change).
    strip.SetPosition(0, {-2.0f, 0.05f, 3.0f});
    strip.SetPosition(1, {2.0f, 0.05f, 3.0f});
    Picture moved = rendertest::Draw(frame, kWidth, kHeight);
    EXPECT_NE(moved.rgba, p.rgba);
    int redBefore = 0;
    for (int x = 0; x < kWidth; ++x)
        for (int y = 0; y < kHeight; ++y) redBefore += reddish(PixelColor(moved, x, y)) ? 1 : 0;
    EXPECT_GT(redBefore, 0);
}

TEST_F(RenderPictureTest, ScreenshotWritesAPngOfTheLastFrame) {
    rendertest::PictureScene scene;
    Picture drawn = DrawScene(scene);
    testsupport::TempDir dir;
    std::string path = (dir / "shot.png").string();
    ASSERT_TRUE(SaveScreenshot(*rendertest::Device(kWidth, kHeight), path));
    Picture read;
    ASSERT_TRUE(rendertest::LoadPng(path, read));
    EXPECT_EQ(read.width, kWidth);
    EXPECT_EQ(read.height, kHeight);
    EXPECT_EQ(read.rgba, drawn.rgba);
    // A folder that does not exist gives an error, not a crash.
    LogCapture capture;
    EXPECT_FALSE(
        SaveScreenshot(*rendertest::Device(kWidth, kHeight), (dir / "missing" / "shot.png").string()));
    EXPECT_GE(capture.Count(LogLevel::Error), 1u);
}

TEST_F(RenderPictureTest, SharedMaterialAndMeshDrawAsOneBatch) {
    auto cube = MeshPrimitives::CreateBox();
    auto material = Material::Create(ShaderKind::Standard);
    auto other = Material::Create(ShaderKind::Standard);
    FrameDescription frame;
    CameraView camera;
    camera.cameraToWorld = rendertest::PictureScene::LookFrom({0, 8, -12}, {0, 0, 0});
    camera.clearFlags = CameraClearFlags::SolidColor;
    frame.cameras.push_back(camera);
    for (int i = 0; i < 40; ++i) {
        DrawItem item;
        item.mesh = cube.get();
        item.material = i % 2 ? material.get() : other.get();
        item.localToWorld = glm::translate(glm::mat4(1.0f), glm::vec3((i % 8) - 4.0f, 0.0f, (i / 8) - 2.0f));
        frame.draws.push_back(item);
    }
    LightItem sun;
    sun.shadows = LightShadows::Soft;
    sun.direction = glm::normalize(glm::vec3(0.3f, -1.0f, 0.2f));
    frame.lights.push_back(sun);
    RenderDevice* device = rendertest::Device(kWidth, kHeight);
    device->Render(frame);
    // Two materials: two draws for the camera, one for all shadow casters (same mesh).
    EXPECT_EQ(device->GetStats().drawCalls - device->GetStats().shadowDrawCalls, 2);
    EXPECT_EQ(device->GetStats().shadowDrawCalls, 1);
    EXPECT_EQ(device->GetStats().visibleItems, 40);
}

// Box mapping measures the texture in world units along the object's axes: a box twice as wide
// shows twice as many checker cells, where mesh UVs stretch the same two cells over each box.
TEST_F(RenderPictureTest, BoxMappingKeepsTheTextureSizeWhateverTheBoxSize) {
    auto checker = ProceduralTextures::Checker({0.1f, 0.1f, 0.1f, 1}, {0.9f, 0.9f, 0.9f, 1}, 2, 2);
    checker->filterMode = FilterMode::Point;
    MeshPtr cube = MeshPrimitives::CreateBox();
    // Cells along a row through a box's top, between two picture columns (inside the box).
    auto cellEdges = [](const Picture& p, int x0, int x1) {
        int edges = 0;
        bool light = p.At(x0, kHeight / 2)[0] > 128;
        for (int x = x0 + 1; x < x1; ++x) {
            bool now = p.At(x, kHeight / 2)[0] > 128;
            edges += now != light;
            light = now;
        }
        return edges;
    };
    for (float mapping : {0.0f, 1.0f}) {
        auto material = Material::Create(ShaderKind::Unlit);
        material->SetMainTexture(checker);
        material->SetFloat("_Mapping", mapping);
        if (mapping == 1.0f) material->SetTextureScale("_MainTex", {0.5f, 0.5f});  // a cell per unit
        FrameDescription frame;
        CameraView camera;
        camera.cameraToWorld = rendertest::PictureScene::LookFrom({0, 10, -0.001f}, {0, 0, 0});
        camera.orthographic = true;
        camera.orthographicSize = 3.0f;  // 30 pixels to a unit
        camera.clearFlags = CameraClearFlags::SolidColor;
        camera.backgroundColor = {0.5f, 0.0f, 0.0f, 1.0f};
        frame.cameras.push_back(camera);
        // A box 2 wide over x -4..-2 and one 4 wide over x 0..4, their tops across z = 0.5.
        for (auto [x, width] : {std::pair{-3.0f, 2.0f}, std::pair{2.0f, 4.0f}}) {
            DrawItem box;
            box.mesh = cube.get();
            box.material = material.get();
            box.localToWorld =
                glm::scale(glm::translate(glm::mat4(1.0f), {x, 0.0f, 0.5f}), {width, 1.0f, width});
            frame.draws.push_back(box);
        }
        Picture p = rendertest::Draw(frame, kWidth, kHeight);
        int narrow = cellEdges(p, 45, 95), wide = cellEdges(p, 165, 275);
        EXPECT_EQ(narrow, 1) << "mapping " << mapping;
        EXPECT_EQ(wide, mapping == 1.0f ? 3 : 1) << "mapping " << mapping;
    }
}

TEST_F(RenderPictureTest, QualityLevelChangesTheShadowAndEdgesButKeepsTheScene) {
    rendertest::PictureScene scene;
    Picture level1 = DrawScene(scene);
    ASSERT_TRUE(QualitySettings::SetQualityLevel(3));  // four shadow taps, trilinear, anisotropic
    Picture level3 = DrawScene(scene);
    auto d = rendertest::Compare(level1, level3, 40);
    EXPECT_NE(level1.rgba, level3.rgba);
    EXPECT_LT(d.fractionOver, 0.05);  // the same scene, only finer
}

}  // namespace

namespace {

// The window back end (here SDL's off-screen video driver, which needs no display) draws the same
// pixels as the surfaceless one. Without multisampling it draws straight into the window, which
// keeps no frame to read: a frame to read is drawn once more into its own buffers.
TEST(RenderWindowTest, WindowBackEndDrawsTheSamePictureAsTheHeadlessOne) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    RenderOptions options;
    options.backend = RenderBackend::Window;
    options.width = kWidth;
    options.height = kHeight;
    options.softwareRendering = true;
    auto window = CreateRenderDevice(options);
    if (!window) GTEST_SKIP() << "no SDL video driver for a GL window here";
    EXPECT_EQ(window->GetBackend(), RenderBackend::Window);
    EXPECT_NE(window->GetWindow(), nullptr);
    for (const Resolution& r : window->GetDisplayResolutions()) {
        EXPECT_GT(r.width, 0);
        EXPECT_GT(r.height, 0);
    }
    rendertest::PictureScene scene;
    FrameDescription frame;
    scene.Fill(frame);
    window->Render(frame);
    window->Present();
    Picture fromWindow;
    if (!window->KeepsLastFrame()) {
        EXPECT_FALSE(window->ReadPixels(fromWindow.rgba, fromWindow.width, fromWindow.height));
        window->KeepNextFrame();
        window->Render(frame);
        ASSERT_TRUE(window->KeepsLastFrame());
    }
    ASSERT_TRUE(window->ReadPixels(fromWindow.rgba, fromWindow.width, fromWindow.height));
    // The next frame goes straight to the window again, and shows.
    window->Render(frame);
    window->Present();
    window.reset();
    if (!rendertest::Device(kWidth, kHeight)) GTEST_SKIP() << "no OpenGL through EGL on this machine";
    Picture headless = rendertest::Draw(frame, kWidth, kHeight);
    EXPECT_LE(rendertest::Compare(fromWindow, headless, kChannelTolerance).fractionOver, kMaxFractionOver);
}

}  // namespace

namespace {

class RenderLightAndSpriteTest : public RenderPictureTest {};

TEST_F(RenderLightAndSpriteTest, PointLightLightsOnlyWithinItsRange) {
    rendertest::PictureScene scene;
    scene.withBall = false;
    FrameDescription frame;
    scene.Fill(frame);
    frame.lights.clear();
    frame.environment.ambientLight = Colors::black;
    frame.environment.skybox = nullptr;
    frame.cameras[0].clearFlags = CameraClearFlags::SolidColor;
    frame.cameras[0].backgroundColor = Colors::black;
    LightItem lamp;
    lamp.type = LightType::Point;
    lamp.position = {-2.0f, 0.5f, 0.0f};  // left of the middle of the floor
    lamp.range = 2.0f;
    lamp.color = {1.0f, 1.0f, 1.0f, 1.0f};
    lamp.intensity = 2.0f;
    frame.lights.push_back(lamp);
    Picture p = rendertest::Draw(frame, kWidth, kHeight);
    auto brightness = [&](int x, int y) { return glm::length(glm::vec3(PixelColor(p, x, y))); };
    // Find the brightest column on a floor row: it lies left of the middle; far right stays dark.
    int row = 120, best = 0;
    for (int x = 0; x < kWidth; ++x)
        if (brightness(x, row) > brightness(best, row)) best = x;
    EXPECT_LT(best, kWidth / 2);
    EXPECT_GT(brightness(best, row), 0.2f);
    EXPECT_LT(brightness(kWidth - 10, row), 0.02f);

    // Four far lamps do not push out the one near the viewer.
    for (int i = 0; i < 4; ++i) {
        LightItem far = lamp;
        far.position = {0.0f, 0.5f, 40.0f + i};
        frame.lights.insert(frame.lights.begin(), far);
    }
    Picture many = rendertest::Draw(frame, kWidth, kHeight);
    EXPECT_EQ(many.rgba, p.rgba);

    // A spot light pointing away from the floor lights nothing; pointing down it lights a patch.
    LightItem spot = lamp;
    spot.type = LightType::Spot;
    spot.position = {2.0f, 1.0f, 0.0f};
    spot.range = 3.0f;
    spot.spotAngle = 40.0f;
    spot.direction = {0.0f, 1.0f, 0.0f};
    frame.lights = {spot};
    Picture up = rendertest::Draw(frame, kWidth, kHeight);
    float lit = 0.0f;
    for (int x = 0; x < kWidth; ++x) lit += glm::length(glm::vec3(PixelColor(up, x, row)));
    EXPECT_LT(lit, 0.05f);
    frame.lights[0].direction = {0.0f, -1.0f, 0.0f};
    Picture down = rendertest::Draw(frame, kWidth, kHeight);
    int brightest = 0;
    for (int x = 0; x < kWidth; ++x)
        if (glm::length(glm::vec3(PixelColor(down, x, row))) >
            glm::length(glm::vec3(PixelColor(down, brightest, row))))
            brightest = x;
    EXPECT_GT(brightest, kWidth / 2);
    EXPECT_GT(glm::length(glm::vec3(PixelColor(down, brightest, row))), 0.2f);
}

TEST_F(RenderLightAndSpriteTest, SpriteShowsItsPictureTintedAndBlended) {
    auto picture = ProceduralTextures::Checker({1, 0, 0, 1}, {1, 0, 0, 1}, 1, 8);
    auto spriteMaterial = Material::Create(ShaderKind::Sprite);
    auto quad = MeshPrimitives::CreateQuad();
    FrameDescription frame;
    CameraView camera;
    camera.clearFlags = CameraClearFlags::SolidColor;
    camera.backgroundColor = {0, 0, 1, 1};
    camera.cameraToWorld = rendertest::PictureScene::LookFrom({0, 0, -3}, {0, 0, 0});
    frame.cameras.push_back(camera);
    DrawItem sprite;
    sprite.mesh = quad.get();
    sprite.material = spriteMaterial.get();
    sprite.mainTextureOverride = picture.get();
    sprite.castShadows = false;
    frame.draws.push_back(sprite);
    Picture opaque = rendertest::Draw(frame, kWidth, kHeight);
    EXPECT_EQ(PixelColor(opaque, kWidth / 2, kHeight / 2), Color(1, 0, 0, 1));
    EXPECT_EQ(PixelColor(opaque, 5, 5), Color(0, 0, 1, 1));
    // Half transparent: red over blue.
    frame.draws[0].tint = {1, 1, 1, 0.5f};
    Picture blended = rendertest::Draw(frame, kWidth, kHeight);
    Color c = PixelColor(blended, kWidth / 2, kHeight / 2);
    EXPECT_NEAR(c.r, 0.5f, 0.02f);
    EXPECT_NEAR(c.b, 0.5f, 0.02f);
    // Seen from behind, a sprite still shows (it has no back face).
    frame.cameras[0].cameraToWorld = rendertest::PictureScene::LookFrom({0, 0, 3}, {0, 0, 0});
    frame.draws[0].tint = Colors::white;
    Picture behind = rendertest::Draw(frame, kWidth, kHeight);
    EXPECT_EQ(PixelColor(behind, kWidth / 2, kHeight / 2), Color(1, 0, 0, 1));
}

}  // namespace

namespace {

TEST_F(RenderLightAndSpriteTest, HigherSortingOrderDrawsOverNearerSprites) {
    auto red = ProceduralTextures::Checker({1, 0, 0, 1}, {1, 0, 0, 1}, 1, 8);
    auto green = ProceduralTextures::Checker({0, 1, 0, 1}, {0, 1, 0, 1}, 1, 8);
    auto material = Material::Create(ShaderKind::Sprite);
    auto quad = MeshPrimitives::CreateQuad();
    FrameDescription frame;
    CameraView camera;
    camera.clearFlags = CameraClearFlags::SolidColor;
    camera.cameraToWorld = rendertest::PictureScene::LookFrom({0, 0, -3}, {0, 0, 0});
    frame.cameras.push_back(camera);
    DrawItem near, far;
    near.mesh = far.mesh = quad.get();
    near.material = far.material = material.get();
    near.mainTextureOverride = red.get();
    near.localToWorld = glm::translate(glm::mat4(1.0f), {0, 0, -0.5f});
    far.mainTextureOverride = green.get();
    frame.draws = {far, near};
    EXPECT_EQ(PixelColor(rendertest::Draw(frame, kWidth, kHeight), kWidth / 2, kHeight / 2),
              Color(1, 0, 0, 1));
    frame.draws[0].sortingOrder = 1;  // the far one now draws last, over the near one
    EXPECT_EQ(PixelColor(rendertest::Draw(frame, kWidth, kHeight), kWidth / 2, kHeight / 2),
              Color(0, 1, 0, 1));
}

}  // namespace

namespace {

TEST_F(RenderPictureTest, UnchangedSceneSendsNothingToTheGpuOnTheNextFrame) {
    rendertest::PictureScene scene;
    FrameDescription frame;
    scene.Fill(frame);
    RenderDevice* device = rendertest::Device(kWidth, kHeight);
    device->Render(frame);
    device->Render(frame);
    EXPECT_EQ(device->GetStats().uploadedBytes, 0);
    // A moved object sends its instances again; a changed texture is sent again, once.
    frame.draws[1].localToWorld = glm::translate(glm::mat4(1.0f), {0.5f, 0.5f, 0.0f});
    device->Render(frame);
    EXPECT_GT(device->GetStats().uploadedBytes, 0);
    device->Render(frame);
    EXPECT_EQ(device->GetStats().uploadedBytes, 0);
    scene.ballMaterial->GetMainTexture()->SetPixel(0, 0, Colors::black);
    scene.ballMaterial->GetMainTexture()->Apply();
    device->Render(frame);
    EXPECT_GE(device->GetStats().uploadedBytes, 128 * 128 * 4);
    device->Render(frame);
    EXPECT_EQ(device->GetStats().uploadedBytes, 0);
}

// The shadow map of a still scene is kept; a moved caster, a mesh that changes shape or a moved
// camera draw it again, and the picture is the one drawing it again would give.
TEST_F(RenderPictureTest, ShadowMapIsDrawnAgainOnlyWhenItsCastersOrViewChange) {
    rendertest::PictureScene scene;
    scene.ballMesh = MeshPrimitives::CreateSphere();  // a mesh of this test's own, to reshape
    FrameDescription frame;
    scene.Fill(frame);
    // The map is fitted to the nearest receiver the camera looks at: the ball only casts, so that
    // a ball of another shape leaves the fitting as it is.
    frame.draws[1].receiveShadows = false;
    RenderDevice* device = rendertest::Device(kWidth, kHeight);
    auto draw = [&] {
        Picture p;
        device->Render(frame);
        device->ReadPixels(p.rgba, p.width, p.height);
        return p;
    };
    Picture first = draw();
    EXPECT_GT(device->GetStats().shadowDrawCalls, 0);
    EXPECT_EQ(draw().rgba, first.rgba);
    EXPECT_EQ(device->GetStats().shadowDrawCalls, 0);

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"the ball moved",
         [&] {
             frame.draws[1].localToWorld = glm::translate(glm::mat4(1.0f), {0.8f, 0.5f, 0.0f});
         }},
        {"the ball's mesh grew",
         [&] {
             std::vector<glm::vec3> vertices = scene.ballMesh->GetVertices();
             for (glm::vec3& v : vertices) v *= 1.6f;
             scene.ballMesh->SetVertices(std::move(vertices));
         }},
        {"the camera moved",
         [&] {
             frame.cameras[0].cameraToWorld =
                 rendertest::PictureScene::LookFrom({1.0f, 2.6f, -5.0f}, {0.0f, 0.8f, 0.0f});
         }},
    };
    for (const Change& change : changes) {
        Picture before = draw();
        change.apply();
        Picture after = draw();
        EXPECT_GT(device->GetStats().shadowDrawCalls, 0) << change.what;
        EXPECT_NE(after.rgba, before.rgba) << change.what;
        EXPECT_EQ(draw().rgba, after.rgba) << change.what;
        EXPECT_EQ(device->GetStats().shadowDrawCalls, 0) << change.what;
    }
    // What it keeps is what it would draw: a fresh scene in the same state draws the same picture.
    Picture kept = draw();
    frame.draws[1].localToWorld = glm::mat4(1.0f);
    draw();
    frame.draws[1].localToWorld = glm::translate(glm::mat4(1.0f), {0.8f, 0.5f, 0.0f});
    EXPECT_EQ(draw().rgba, kept.rgba);
}

}  // namespace

namespace {

TEST_F(RenderPictureTest, OverlayQuadsDrawOverTheSceneInPixelsWithClipping) {
    auto white = Texture2D::White();
    auto checker = ProceduralTextures::Checker({1, 0, 0, 1}, {0, 1, 0, 1}, 2, 2);  // red, green / green, red
    checker->filterMode = FilterMode::Point;
    FrameDescription frame;
    CameraView camera;
    camera.clearFlags = CameraClearFlags::SolidColor;
    camera.backgroundColor = {0, 0, 1, 1};
    frame.cameras.push_back(camera);
    OverlayQuad panel;
    panel.position = {10, 20};
    panel.size = {100, 40};
    panel.color = {1, 1, 0, 1};
    OverlayQuad picture;
    picture.position = {200, 100};
    picture.size = {40, 40};
    picture.texture = checker.get();
    OverlayQuad clipped = panel;
    clipped.position = {10, 120};
    clipped.clip = true;
    clipped.clipRect = {10, 120, 30, 40};  // only the left 30 pixels show
    frame.overlay = {panel, picture, clipped};
    RenderDevice* device = rendertest::Device(kWidth, kHeight);
    device->Render(frame);
    Picture p;
    ASSERT_TRUE(device->ReadPixels(p.rgba, p.width, p.height));
    EXPECT_EQ(device->GetStats().drawCalls, 3);             // texture and clip changes each start a batch
    EXPECT_EQ(PixelColor(p, 15, 25), Color(1, 1, 0, 1));    // inside the panel (rows counted from the top)
    EXPECT_EQ(PixelColor(p, 15, 65), Color(0, 0, 1, 1));    // below it
    EXPECT_EQ(PixelColor(p, 205, 105), Color(1, 0, 0, 1));  // the picture's top left is its first pixel
    EXPECT_EQ(PixelColor(p, 235, 105), Color(0, 1, 0, 1));
    EXPECT_EQ(PixelColor(p, 20, 130), Color(1, 1, 0, 1));  // inside the clip
    EXPECT_EQ(PixelColor(p, 60, 130), Color(0, 0, 1, 1));  // clipped away
    // Half-transparent colour blends over the scene.
    frame.overlay = {panel};
    frame.overlay[0].color = {1, 1, 1, 0.5f};
    device->Render(frame);
    ASSERT_TRUE(device->ReadPixels(p.rgba, p.width, p.height));
    Color c = PixelColor(p, 15, 25);
    EXPECT_NEAR(c.r, 0.5f, 0.02f);
    EXPECT_NEAR(c.b, 1.0f, 0.02f);
}

}  // namespace
