// Generated meshes, line points, textures and pictures, the null back end and quality levels.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/render/GltfLoader.h"
#include "engine/render/LineStrip.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/ProceduralTextures.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderDevice.h"
#include "tests/support/TestSupport.h"

using namespace engine;

// Builds meshes, line strips, textures, devices and settings directly and checks what can be read
// back, with no window or scene. Refused input is recognised in two ways: a version number that
// stays put, and the number of errors a LogCapture has gathered since it was made, which adds up
// through the test. Tests that need files write them to a temporary directory, apart from one
// stored panel model. Quality settings are shared by the whole process, so their test puts them
// back at the end.
TEST(MeshPrimitivesTest, EveryPrimitiveIsValidWithOutwardFacesAndUnitUVs) {
    struct Case {
        PrimitiveType type;
        // The full size expected of the bounds. A flat shape has 0 on its thin axis.
        glm::vec3 size;
        // Whether the shape encloses a volume. Plane and quad are single sheets with no inside, so
        // they skip the inward check.
        bool closed;
    };
    const Case cases[] = {
        {PrimitiveType::Cube, {1, 1, 1}, true},     {PrimitiveType::Sphere, {1, 1, 1}, true},
        {PrimitiveType::Cylinder, {1, 2, 1}, true}, {PrimitiveType::Capsule, {1, 2, 1}, true},
        {PrimitiveType::Plane, {10, 0, 10}, false}, {PrimitiveType::Quad, {1, 1, 0}, false},
        {PrimitiveType::Wedge, {1, 1, 1}, true},    {PrimitiveType::LowSphere, {1, 1, 1}, true},
    };
    for (const auto& c : cases) {
        MeshPtr mesh = MeshPrimitives::Create(c.type);
        SCOPED_TRACE(mesh->name);
        // Stops here on a bad mesh, because the loops below use its indices without checking them.
        ASSERT_TRUE(mesh->IsValid());
        EXPECT_EQ(mesh->GetNormals().size(), mesh->GetVertices().size());
        EXPECT_EQ(mesh->GetUVs().size(), mesh->GetVertices().size());
        // Extents are half sizes: the cylinder's 1 on Y doubles to the 2 in the table.
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(mesh->GetBounds().extents[axis] * 2.0f, c.size[axis], 1e-4f);
        for (auto uv : mesh->GetUVs()) {
            EXPECT_GE(uv.x, -1e-5f);
            EXPECT_LE(uv.x, 1.0f + 1e-5f);
        }
        const auto& v = mesh->GetVertices();
        const auto& idx = mesh->GetIndices();
        for (std::size_t i = 0; i < idx.size(); i += 3) {
            glm::vec3 a = v[idx[i]], b = v[idx[i + 1]], d = v[idx[i + 2]];
            // The cross product follows the order of the corners, so its direction shows which way
            // the triangle is wound.
            glm::vec3 face = glm::cross(b - a, d - a);
            // A triangle without area, such as one squeezed to a line at a pole, has no direction
            // to test.
            if (glm::length(face) < 1e-9f) continue;
            // The corner normals are summed because on a curved surface they differ from each
            // other and from the flat face.
            glm::vec3 n =
                mesh->GetNormals()[idx[i]] + mesh->GetNormals()[idx[i + 1]] + mesh->GetNormals()[idx[i + 2]];
            EXPECT_GT(glm::dot(face, n), 0.0f) << "triangle " << i / 3;
            if (c.closed) {
                // Measured from the centre of the bounds, an outward face points the same way as
                // its own position. A face whose plane passes through that centre gives 0, hence
                // the small tolerance.
                glm::vec3 centroid = (a + b + d) / 3.0f - mesh->GetBounds().center;
                EXPECT_GE(glm::dot(face, centroid), -1e-6f) << "triangle " << i / 3 << " faces inward";
            }
        }
    }
    // The plane faces up, the quad toward −Z (toward a camera in front of it).
    EXPECT_EQ(MeshPrimitives::CreatePlane()->GetNormals()[0], glm::vec3(0, 1, 0));
    EXPECT_EQ(MeshPrimitives::CreateQuad()->GetNormals()[0], glm::vec3(0, 0, -1));
    PrimitiveType type;
    // The name need not match the enum: "Ramp" is accepted for the wedge. An unknown name returns
    // false.
    EXPECT_TRUE(MeshPrimitives::TypeFromName("Ramp", type));
    EXPECT_EQ(type, PrimitiveType::Wedge);
    EXPECT_FALSE(MeshPrimitives::TypeFromName("Teapot", type));
    EXPECT_EQ(MeshPrimitives::GetShared(PrimitiveType::Cube), MeshPrimitives::GetShared(PrimitiveType::Cube));
}

TEST(MeshPrimitivesTest, InconsistentMeshIsInvalidAndChangesBumpTheVersion) {
    Mesh mesh("Bad");
    mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    auto version = mesh.GetVersion();
    // The setter takes the bad index and bumps the version; only IsValid reports that 5 is beyond
    // three vertices.
    mesh.SetIndices({0, 1, 5});
    EXPECT_GT(mesh.GetVersion(), version);
    EXPECT_FALSE(mesh.IsValid());  // index out of range
    mesh.SetIndices({0, 1, 2});
    EXPECT_TRUE(mesh.IsValid());
    mesh.SetNormals({{0, 0, 1}});
    EXPECT_FALSE(mesh.IsValid());  // one normal for three vertices
    // Replaces the single normal with a full set, which makes the mesh valid again.
    mesh.RecalculateNormals();
    EXPECT_TRUE(mesh.IsValid());
    // The triangle lies in the XY plane, so its normal is along Z; the sign is left open.
    EXPECT_NEAR(std::fabs(mesh.GetNormals()[0].z), 1.0f, 1e-6f);
}

TEST(LineStripTest, PointsAreReadAndWrittenWithinRange) {
    LineStrip strip;
    EXPECT_EQ(strip.GetPositionCount(), 0);
    strip.SetPositionCount(3);
    EXPECT_EQ(strip.GetPosition(2), glm::vec3(0.0f));
    auto version = strip.GetVersion();
    strip.SetPosition(1, {1, 2, 3});
    EXPECT_EQ(strip.GetPosition(1), glm::vec3(1, 2, 3));
    EXPECT_GT(strip.GetVersion(), version);
    version = strip.GetVersion();
    strip.SetPosition(1, {1, 2, 3});  // no change, no new upload
    strip.SetPosition(7, {9, 9, 9});  // out of range: ignored
    strip.SetPosition(-1, {9, 9, 9});
    // One check covers three calls: the equal value, the index past the end and the negative
    // index.
    EXPECT_EQ(strip.GetVersion(), version);
    EXPECT_EQ(strip.GetPosition(7), glm::vec3(0.0f));
    strip.SetPositionCount(1);
    EXPECT_EQ(strip.GetPositions(), std::vector<glm::vec3>{glm::vec3(0.0f)});
    // A negative count is taken as zero.
    strip.SetPositionCount(-4);
    EXPECT_EQ(strip.GetPositionCount(), 0);
}

TEST(TextureTest, PngRoundTripAndUnreadablePictures) {
    testsupport::TempDir dir;
    auto checker = ProceduralTextures::Checker({1, 0, 0, 1}, {0, 0, 1, 1}, 2, 8);
    std::string path = (dir / "checker.png").string();
    ASSERT_TRUE(WritePng(path, checker->GetPixels(), checker->GetWidth(), checker->GetHeight()));
    auto loaded = Texture2D::LoadFromFile(path);
    ASSERT_TRUE(loaded);
    // PNG loses nothing, so the bytes must match exactly.
    EXPECT_EQ(loaded->GetPixels(), checker->GetPixels());
    EXPECT_EQ(loaded->name, "checker");
    EXPECT_EQ(loaded->GetPixel(0, 0), Color(1, 0, 0, 1));
    EXPECT_EQ(loaded->GetPixel(7, 0), Color(0, 0, 1, 1));

    // Made after the good load, so the count of two below means one error for each unreadable
    // file.
    LogCapture capture;
    testsupport::WriteFile(dir / "broken.png", "not a picture");
    EXPECT_EQ(Texture2D::LoadFromFile(dir / "broken.png"), nullptr);
    EXPECT_EQ(Texture2D::LoadFromFile(dir / "absent.png"), nullptr);
    EXPECT_EQ(capture.Count(LogLevel::Error), 2u);
    // Wrong-sized pixel data is refused and the texture keeps its pixels.
    auto version = checker->GetVersion();
    // 8 by 8 pixels of four bytes need 256 values, so 3 cannot fit.
    checker->SetPixels(std::vector<std::uint8_t>(3));
    EXPECT_EQ(checker->GetVersion(), version);
    EXPECT_EQ(capture.Count(LogLevel::Error), 3u);
}

TEST(TextureTest, ProceduralTexturesTileWithoutSeamsAndAreDeterministic) {
    struct Case {
        const char* name;
        TexturePtr a, b;
    };
    Case cases[] = {
        {"paper", ProceduralTextures::Paper(64), ProceduralTextures::Paper(64)},
        {"wood", ProceduralTextures::WoodGrain(64), ProceduralTextures::WoodGrain(64)},
        {"stone", ProceduralTextures::Stone(64), ProceduralTextures::Stone(64)},
        {"floor", ProceduralTextures::TiledFloor({0.8f, 0.8f, 0.8f, 1}, {0.4f, 0.4f, 0.4f, 1}, 4, 64),
         ProceduralTextures::TiledFloor({0.8f, 0.8f, 0.8f, 1}, {0.4f, 0.4f, 0.4f, 1}, 4, 64)},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Two separate builds with equal arguments must agree byte for byte.
        EXPECT_EQ(c.a->GetPixels(), c.b->GetPixels());
        // Opposite edges are neighbours when tiled: they differ about as little as adjacent columns.
        float seam = 0.0f, inner = 0.0f;
        int n = c.a->GetWidth();
        for (int y = 0; y < n; ++y) {
            // Adds up, row by row, the colour step from the last column to the first, which touch
            // when the picture repeats. The line below does the same for the two middle columns,
            // 31 and 32 at a width of 64.
            seam += glm::length(c.a->GetPixel(n - 1, y) - c.a->GetPixel(0, y));
            inner += glm::length(c.a->GetPixel(n / 2 - 1, y) -
                                 c.a->GetPixel(n / 2, y));  // a tile edge for the floor
        }
        // The fixed 0.5 leaves room when the middle columns are almost equal and three times their
        // difference would allow next to nothing.
        EXPECT_LT(seam, inner * 3.0f + 0.5f);
    }
    EXPECT_NE(ProceduralTextures::Stone(32, 1)->GetPixels(), ProceduralTextures::Stone(32, 2)->GetPixels());
}

TEST(NullRenderDeviceTest, AcceptsFramesAndHasNoPicture) {
    auto device = CreateRenderDevice({RenderBackend::Null, 640, 480});
    ASSERT_TRUE(device);
    EXPECT_EQ(device->GetBackend(), RenderBackend::Null);
    FrameDescription frame;
    frame.cameras.emplace_back();
    // A default entry with nothing filled in: the device must take the frame and still count no
    // draw call.
    frame.draws.emplace_back();
    device->Render(frame);
    EXPECT_EQ(device->GetStats().drawCalls, 0);
    std::vector<std::uint8_t> pixels;
    int w = 0, h = 0;
    EXPECT_FALSE(device->ReadPixels(pixels, w, h));
    LogCapture capture;
    testsupport::TempDir dir;
    EXPECT_FALSE(SaveScreenshot(*device, (dir / "shot.png").string()));
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
    // The failed screenshot must not leave an empty file behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "shot.png"));
}

TEST(QualitySettingsTest, LevelsZeroToThreeApplyAndOthersChangeNothing) {
    QualitySettings::SetQualityLevel(QualitySettings::defaultLevel);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    // -1 and 4 lie just outside the range 0 to 3. A refused level leaves the current one in place.
    for (int bad : {-1, 4, 7}) {
        EXPECT_FALSE(QualitySettings::SetQualityLevel(bad));
        EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    }
    bool software = QualitySettings::IsSoftwareRenderer();
    // Switched off for the loop, because with it on the top level has the same shadow map as level
    // 2 and the strict rise would fail.
    QualitySettings::SetSoftwareRenderer(false);
    int previousShadow = 0;
    for (int level = 0; level < QualitySettings::levelCount; ++level) {
        ASSERT_TRUE(QualitySettings::SetQualityLevel(level));
        const auto& q = QualitySettings::Current();
        EXPECT_EQ(q.level, level);
        EXPECT_GT(q.shadowResolution, previousShadow);
        previousShadow = q.shadowResolution;
    }
    // The loop has left the top level, 3, in force, and the checks below rely on that.
    EXPECT_GT(QualitySettings::Current().msaaSamples, 0);
    // On a CPU rasteriser the top level keeps the level below's samples and shadow map, and the
    // rest of its own settings; the change applies to the current level at once.
    QualitySettings::SetSoftwareRenderer(true);
    QualityLevelSettings top = QualitySettings::Current(), below = QualitySettings::ForLevel(2);
    EXPECT_EQ(top.level, 3);
    EXPECT_EQ(top.msaaSamples, below.msaaSamples);
    EXPECT_EQ(top.shadowResolution, below.shadowResolution);
    EXPECT_GT(top.anisotropy, below.anisotropy);
    EXPECT_GT(top.drawDistance, below.drawDistance);
    EXPECT_EQ(QualitySettings::ForLevel(1).shadowResolution, 1024) << "only the top level changes";
    // Restores the value found at the start, so later tests in the same process see what they
    // would have seen without this one.
    QualitySettings::SetSoftwareRenderer(software);
    QualitySettings::SetQualityLevel(QualitySettings::defaultLevel);
}

TEST(GltfLoaderTest, ReadsTrianglesWithNodeTransformsInOurAxes) {
    MeshPtr mesh = LoadGltfMesh(std::string(ROLLWORK_FIXTURES_DIR) + "/render/panel.gltf");
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->name, "panel");
    EXPECT_EQ(mesh->GetVertices().size(), 4u);
    EXPECT_EQ(mesh->GetTriangleCount(), 2u);
    // The node stands at +2 on the file's X, which points left in our axes.
    EXPECT_NEAR(mesh->GetBounds().center.x, -2.0f, 1e-5f);
    EXPECT_NEAR(mesh->GetBounds().extents.x, 0.5f, 1e-5f);
    // The panel faces the file's +Z, our +Z too, and its triangles still face along their normals.
    const auto& v = mesh->GetVertices();
    const auto& idx = mesh->GetIndices();
    for (std::size_t i = 0; i < idx.size(); i += 3) {
        // Turning X round mirrors the mesh and would reverse its triangles. They agree with the
        // normals only if the corner order is swapped as well.
        glm::vec3 face = glm::cross(v[idx[i + 1]] - v[idx[i]], v[idx[i + 2]] - v[idx[i]]);
        EXPECT_GT(glm::dot(face, mesh->GetNormals()[idx[i]]), 0.0f);
        EXPECT_GT(face.z, 0.0f);
    }
    EXPECT_EQ(mesh->GetUVs()[2], glm::vec2(1.0f, 0.0f));
}

TEST(GltfLoaderTest, UnreadableFilesGiveNullAndAnError) {
    testsupport::TempDir dir;
    testsupport::WriteFile(dir / "broken.gltf", "{ not json");
    // Valid JSON that holds no mesh, so this fails at a later stage than the broken text above.
    testsupport::WriteFile(dir / "empty.gltf", R"({"asset": {"version": "2.0"}})");
    LogCapture capture;
    for (const char* name : {"broken.gltf", "empty.gltf", "absent.glb"}) {
        // A new string for each file, so an earlier message cannot hide a missing one.
        std::string error;
        EXPECT_EQ(LoadGltfMesh(dir / name, &error), nullptr) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
    EXPECT_EQ(capture.Count(LogLevel::Error), 3u);
}
