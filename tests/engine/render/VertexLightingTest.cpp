// What the GL back end reads from a mesh's shape: flat triangles (lit at their corners rather than at
// every pixel, which must give the picture lighting every pixel gives, under two directional lights,
// the shadow, a point light and fog) and closed solids (which cast shadows from their lit side alone).
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/GlRenderDeviceImpl.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/QualitySettings.h"
#include "tests/engine/render/PictureCompare.h"
#include "tests/engine/render/PictureScene.h"

using namespace engine;

namespace {

constexpr int kWidth = 320, kHeight = 180;

// The same mesh with one corner's normal turned a little: no longer flat, so it is lit per pixel.
MeshPtr BentCopy(const Mesh& mesh) {
    auto copy = std::make_shared<Mesh>(mesh.name + " bent");
    copy->SetVertices(mesh.GetVertices());
    std::vector<glm::vec3> normals = mesh.GetNormals();
    normals[mesh.GetIndices()[0]] =
        glm::normalize(normals[mesh.GetIndices()[0]] + glm::vec3(1e-3f, 2e-3f, 3e-3f));
    copy->SetNormals(std::move(normals));
    copy->SetUVs(mesh.GetUVs());
    copy->SetIndices(mesh.GetIndices());
    return copy;
}

}  // namespace

// The box without its last face (two triangles): open on one side.
MeshPtr OpenBox() {
    MeshPtr box = MeshPrimitives::CreateBox();
    auto open = std::make_shared<Mesh>("open box");
    open->SetVertices(box->GetVertices());
    open->SetNormals(box->GetNormals());
    std::vector<std::uint32_t> indices = box->GetIndices();
    indices.resize(indices.size() - 6);
    open->SetIndices(std::move(indices));
    return open;
}

TEST(MeshShapeTest, TellsFlatTrianglesFromSmoothOnesAndSolidsFromOpenSurfaces) {
    struct Case {
        const char* name;
        MeshPtr mesh;
        bool flat, closed;
    };
    MeshPtr box = MeshPrimitives::CreateBox();
    const Case cases[] = {
        {"box", box, true, true},
        {"wedge", MeshPrimitives::CreateWedge(), true, true},
        {"plane", MeshPrimitives::CreatePlane(), true, false},
        {"quad", MeshPrimitives::CreateQuad(), true, false},
        {"box without a face", OpenBox(), true, false},
        {"sphere", MeshPrimitives::CreateSphere(), false, true},
        {"cylinder", MeshPrimitives::CreateCylinder(), false, true},
        {"capsule", MeshPrimitives::CreateCapsule(), false, true},
        {"box with one corner's normal turned", BentCopy(*box), false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gldevice::HasFlatFaces(c.mesh->GetNormals(), c.mesh->GetIndices()), c.flat) << c.name;
        EXPECT_EQ(gldevice::IsClosed(c.mesh->GetVertices(), c.mesh->GetIndices()), c.closed) << c.name;
    }
}

class VertexLightingPictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        QualitySettings::SetQualityLevel(QualitySettings::defaultLevel);
        if (!rendertest::Device(kWidth, kHeight)) GTEST_SKIP() << "no OpenGL through EGL on this machine";
    }
};

TEST_F(VertexLightingPictureTest, FlatMeshesLookAsTheyDoLitAtEveryPixel) {
    rendertest::PictureScene scene;
    // A glossy, box-mapped crate beside the ball: highlights and the sky's reflection on flat faces.
    MeshPtr crate = MeshPrimitives::CreateBox();
    MaterialPtr crateMaterial = Material::Create(ShaderKind::Standard, "Crate");
    crateMaterial->SetMainTexture(ProceduralTextures::WoodGrain(128));
    crateMaterial->SetFloat("_Mapping", 1.0f);
    crateMaterial->SetFloat("_Glossiness", 0.6f);
    auto draw = [&](const MeshPtr& floorMesh, const MeshPtr& crateMesh) {
        FrameDescription frame;
        scene.Fill(frame);
        frame.draws[0].mesh = floorMesh.get();
        DrawItem item;
        item.mesh = crateMesh.get();
        item.material = crateMaterial.get();
        item.localToWorld =
            glm::rotate(glm::translate(glm::mat4(1.0f), {1.6f, 0.6f, 0.4f}), 0.5f, {0, 1, 0}) *
            glm::scale(glm::mat4(1.0f), glm::vec3(1.2f));
        frame.draws.push_back(item);
        LightItem fill;
        fill.direction = glm::normalize(glm::vec3(0.5f, -0.4f, 0.7f));
        fill.color = {0.7f, 0.8f, 0.95f, 1.0f};
        fill.intensity = 0.5f;
        frame.lights.push_back(fill);
        LightItem lamp;
        lamp.type = LightType::Point;
        lamp.position = {-1.5f, 0.6f, -0.5f};
        lamp.range = 3.0f;
        lamp.color = {1.0f, 0.7f, 0.4f, 1.0f};
        frame.lights.push_back(lamp);
        frame.environment.fog = true;
        frame.environment.fogMode = FogMode::Linear;
        frame.environment.fogStartDistance = 3.0f;
        frame.environment.fogEndDistance = 14.0f;
        return rendertest::Draw(frame, kWidth, kHeight);
    };
    rendertest::Picture atCorners = draw(scene.floorMesh, crate);
    rendertest::Picture perPixel = draw(BentCopy(*scene.floorMesh), BentCopy(*crate));
    ASSERT_EQ(atCorners.width, kWidth);
    auto d = rendertest::Compare(atCorners, perPixel, 2);
    EXPECT_LE(d.fractionOver, 0.0) << "largest channel difference " << d.maxChannel;
    // The crate is in the picture, lit: not the floor's colour where it stands.
    EXPECT_GT(
        rendertest::Compare(atCorners, draw(scene.floorMesh, MeshPrimitives::CreateBox(glm::vec3(0.01f))), 8)
            .fractionOver,
        0.02);
}
