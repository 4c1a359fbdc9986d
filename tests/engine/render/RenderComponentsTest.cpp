// Scene components of the renderer: what the render system gathers from them, per-renderer
// materials, copies of live objects, template fields, camera point conversions, and a whole scene
// drawn through the render system.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <glm/gtc/quaternion.hpp>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralTextures.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/FieldTraits.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeInfo.h"
#include "engine/scene/World.h"
#include "tests/engine/render/PictureCompare.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

// Builds small scenes in the global World, has the RenderSystem gather them into a
// FrameDescription, and checks what arrives there; the last test also draws through a device and
// reads the screenshot back. The world, render settings and render system are shared by the whole
// process, so the fixture resets the first two before each test, and empties the world and shuts
// the render system down afterwards. The static helpers make a ball or a camera, or read a
// template field, for the tests to build on.
class RenderComponentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Get().Reset();
        RenderSettings::Reset();
    }
    void TearDown() override {
        World::Get().Reset();
        // Runs after every test, including those that gather without ever calling Init.
        RenderSystem::Get().Shutdown();
    }

    // The mesh sits on a MeshFilter and the material on the MeshRenderer of the same object, and a
    // draw needs both. The returned renderer leads back to the object through gameObject().
    static MeshRenderer* AddBall(const char* name, MaterialPtr material, glm::vec3 at = {0, 0.5f, 0}) {
        GameObject* o = GameObject::Create(name);
        o->transform()->SetPosition(at);
        o->AddComponent<MeshFilter>()->mesh = MeshPrimitives::GetShared(PrimitiveType::Sphere);
        auto* r = o->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(std::move(material));
        return r;
    }
    static Camera* AddCamera(glm::vec3 at, glm::vec3 lookAt) {
        GameObject* o = GameObject::Create("Camera");
        // Camera::main() finds the camera by this tag.
        o->SetTag("MainCamera");
        o->transform()->SetPosition(at);
        o->transform()->LookAt(lookAt);
        return o->AddComponent<Camera>();
    }
    // Reads one template field of a component the way template loading does.
    static bool ReadField(Component* c, const char* field, const nlohmann::json& value,
                          std::vector<std::string>& problems) {
        // The lookup goes by the component's own type, so one helper serves every kind of
        // component. An unknown field name is added to the problems and returns false instead of
        // passing unnoticed.
        const FieldInfo* f = c->GetType().FindField(field);
        if (!f) {
            problems.push_back(std::string("no field ") + field);
            return false;
        }
        FieldReadContext ctx;
        ctx.file = "test.json";
        // Problem texts carry this path, so a bad "fog" value is reported at "/fog".
        ctx.jsonPath = std::string("/") + field;
        ctx.owner = c->gameObject();
        ctx.problems = &problems;
        return f->read(c, value, ctx);
    }
};

// One of everything that should be gathered stands beside one of everything that should be left
// out: a disabled renderer, an inactive object, a renderer without a mesh and a line too short to
// draw. The exact list sizes then show that nothing extra slipped in.
TEST_F(RenderComponentsTest, GathersOnlyEnabledComponentsOnActiveObjects) {
    auto material = Material::Create(ShaderKind::Standard);
    Camera* camera = AddCamera({0, 2, -5}, {0, 0, 0});
    // Bits 0 to 3 are set, which includes layer 3, where the shown ball is put.
    camera->cullingMask = 0x0F;
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({50, 30, 0});
    Light* light = sun->AddComponent<Light>();
    light->shadows = LightShadows::Soft;
    MeshRenderer* shown = AddBall("shown", material);
    shown->gameObject()->SetLayer(3);
    shown->castShadows = false;
    MeshRenderer* disabled = AddBall("disabled", material);
    disabled->SetEnabled(false);
    MeshRenderer* hiddenObject = AddBall("inactive", material);
    hiddenObject->gameObject()->SetActive(false);
    GameObject* noFilter = GameObject::Create("no mesh");
    // Has a material but no MeshFilter, so there is no mesh to draw and it must not add to the
    // draws.
    noFilter->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    GameObject* line = GameObject::Create("line");
    auto* lr = line->AddComponent<LineRenderer>();
    lr->SetPositions({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    GameObject* shortLine = GameObject::Create("short line");
    shortLine->AddComponent<LineRenderer>()->SetPositions({{0, 0, 0}});  // one point draws nothing
    GameObject* sprite = GameObject::Create("sprite");
    auto* sr = sprite->AddComponent<SpriteRenderer>();
    sr->sprite = ProceduralTextures::Checker({1, 1, 1, 1}, {0, 0, 0, 1}, 2, 200);
    sr->color = {1, 0, 0, 0.5f};

    FrameDescription frame;
    RenderSystem::Get().Gather(frame);
    ASSERT_EQ(frame.cameras.size(), 1u);
    EXPECT_EQ(frame.cameras[0].cullingMask, 0x0Fu);
    // Column 3 of the matrix is the translation, so its z is the camera's world z.
    EXPECT_NEAR(frame.cameras[0].cameraToWorld[3].z, -5.0f, 1e-5f);
    ASSERT_EQ(frame.lights.size(), 1u);
    EXPECT_EQ(frame.lights[0].shadows, LightShadows::Soft);
    // The length of the difference is near zero only if all three components agree, which tests
    // the whole vector in one check.
    EXPECT_NEAR(glm::length(frame.lights[0].direction - sun->transform()->forward()), 0.0f, 1e-5f);
    ASSERT_EQ(frame.draws.size(), 2u);  // the shown ball and the sprite
    EXPECT_EQ(frame.draws[0].material, material.get());
    EXPECT_EQ(frame.draws[0].layer, 3u);
    EXPECT_FALSE(frame.draws[0].castShadows);
    EXPECT_EQ(frame.draws[1].tint, Color(1, 0, 0, 0.5f));
    EXPECT_NEAR(frame.draws[1].localToWorld[0][0], 2.0f, 1e-5f);  // 200 pixels at 100 per unit
    ASSERT_EQ(frame.lines.size(), 1u);
    // Lines go into their own list and are not counted among the draws.
    EXPECT_EQ(frame.lines[0].strip->GetPositionCount(), 3);
    EXPECT_EQ(frame.environment.skybox, RenderSettings::skybox.get());

    // Turning things back on brings them back; destroying them takes them out.
    disabled->SetEnabled(true);
    hiddenObject->gameObject()->SetActive(true);
    // The same frame is used again, so Gather has to replace the old contents: adding to them
    // would give 2 + 4 = 6 draws instead of 4.
    RenderSystem::Get().Gather(frame);
    EXPECT_EQ(frame.draws.size(), 4u);
    // Removed at once rather than later, so the very next Gather already has one draw fewer.
    DestroyImmediate(disabled->gameObject());
    RenderSystem::Get().Gather(frame);
    EXPECT_EQ(frame.draws.size(), 3u);
}

TEST_F(RenderComponentsTest, SceneRenderSettingsApplyWhenTheyWakeAndASkyCopyLeavesTheSharedOneAlone) {
    auto sky = Material::Create(ShaderKind::Sky, "StageSky");
    GameObject* o = GameObject::Create("settings");
    // The object is switched off before the component is added, so the fields can be set before it
    // wakes and applies them.
    o->SetActive(false);
    auto* settings = o->AddComponent<SceneRenderSettings>();
    settings->fog = true;
    settings->fogMode = FogMode::Linear;
    settings->fogEndDistance = 55.0f;
    settings->ambientLight = {0.1f, 0.2f, 0.3f, 1.0f};
    settings->skybox = sky;
    EXPECT_FALSE(RenderSettings::fogAndAmbient.fog);  // not awake yet
    // Activation wakes the component, which copies its fields into the global RenderSettings;
    // Gather then reads the frame's environment from there.
    o->SetActive(true);
    EXPECT_TRUE(RenderSettings::fogAndAmbient.fog);
    EXPECT_EQ(RenderSettings::skybox, sky);
    FrameDescription frame;
    RenderSystem::Get().Gather(frame);
    EXPECT_TRUE(frame.environment.fog);
    EXPECT_EQ(frame.environment.fogMode, FogMode::Linear);
    EXPECT_FLOAT_EQ(frame.environment.fogEndDistance, 55.0f);
    EXPECT_EQ(frame.environment.ambientLight, Color(0.1f, 0.2f, 0.3f, 1.0f));
    // A turning sky works on its own copy, so the shared material keeps its angle.
    ASSERT_TRUE(RenderSettings::skybox->HasProperty("_Rotation"));
    // Copies the Material itself, not just the pointer, and puts the copy in the global setting.
    // The 45 degrees set next therefore reach the frame, while the original still reads 0.
    RenderSettings::skybox = std::make_shared<Material>(*RenderSettings::skybox);
    RenderSettings::skybox->SetFloat("_Rotation", 45.0f);
    RenderSystem::Get().Gather(frame);
    EXPECT_FLOAT_EQ(frame.environment.skybox->GetFloat("_Rotation"), 45.0f);
    EXPECT_FLOAT_EQ(sky->GetFloat("_Rotation"), 0.0f);
}

// Fog and ambient values are named directly on the component, with no nested object around them.
// The test reads a few that way, then checks that a copy of the object carries both the values
// read and the untouched defaults.
TEST_F(RenderComponentsTest, SceneRenderSettingsTemplatesWriteTheFogAndAmbientFieldsFlatAndCopiesKeepThem) {
    GameObject* o = GameObject::Create("settings");
    auto* settings = o->AddComponent<SceneRenderSettings>();
    std::vector<std::string> problems;
    EXPECT_TRUE(ReadField(settings, "fogMode", "Linear", problems));
    // The last two hex digits are alpha: 80 is 128, so alpha becomes 128 / 255, about 0.5.
    EXPECT_TRUE(ReadField(settings, "fogColor", "#ff000080", problems));
    EXPECT_TRUE(ReadField(settings, "ambientIntensity", 0.5, problems));
    EXPECT_FALSE(ReadField(settings, "fog", 1, problems));  // true or false only
    ASSERT_EQ(problems.size(), 1u);
    // The text joins the file, the path and the reason, so this pins the exact wording that
    // ReadField's context leads to.
    EXPECT_EQ(problems[0], "test.json: /fog: expected bool, got 1");
    EXPECT_EQ(settings->fogMode, FogMode::Linear);
    EXPECT_EQ(settings->fogColor, Color(1.0f, 0.0f, 0.0f, 128 / 255.0f));

    auto* copy = Instantiate(o)->GetComponent<SceneRenderSettings>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->fogMode, FogMode::Linear);
    EXPECT_FLOAT_EQ(copy->ambientIntensity, 0.5f);
    // Never set in this test, so it is the default that has to survive the copy.
    EXPECT_FLOAT_EQ(copy->fogEndDistance, 300.0f);
}

TEST_F(RenderComponentsTest, OverlayProvidersAddTheirQuadsInOrderUntilRemoved) {
    RenderSystem& render = RenderSystem::Get();
    // The id returned here is what removal needs later. The callback is given the render size, and
    // this one covers all of it with a single quad.
    int first = render.AddOverlayProvider([](std::vector<OverlayQuad>& quads, int width, int height) {
        OverlayQuad q;
        q.size = {static_cast<float>(width), static_cast<float>(height)};
        quads.push_back(q);
    });
    int second = render.AddOverlayProvider([](std::vector<OverlayQuad>& quads, int, int) {
        quads.push_back(OverlayQuad{});
        quads.back().color = {1, 0, 0, 1};
    });
    FrameDescription frame;
    render.Gather(frame);
    // Two providers with one quad each, in the order they were added: the full-size one, then the
    // red one.
    ASSERT_EQ(frame.overlay.size(), 2u);
    EXPECT_EQ(frame.overlay[0].size, glm::vec2(render.GetWidth(), render.GetHeight()));
    EXPECT_EQ(frame.overlay[1].color, Color(1, 0, 0, 1));
    render.RemoveOverlayProvider(first);
    render.Gather(frame);
    // One quad, not three: the overlay is built anew by each Gather, and only the second provider
    // is left to fill it.
    ASSERT_EQ(frame.overlay.size(), 1u);
    EXPECT_EQ(frame.overlay[0].color, Color(1, 0, 0, 1));
    render.RemoveOverlayProvider(second);
    render.Gather(frame);
    EXPECT_TRUE(frame.overlay.empty());
}

TEST_F(RenderComponentsTest, RendererMaterialIsCopiedOnFirstUseAndOnlyThatRendererChanges) {
    auto shared = Material::Create(ShaderKind::Standard, "Lamp");
    MeshRenderer* a = AddBall("a", shared);
    MeshRenderer* b = AddBall("b", shared, {2, 0.5f, 0});
    // Asking for material() gives this renderer its own copy, so the emission colour changes on a
    // alone. sharedMaterial() does not copy, which is why b still returns the common one below.
    a->material()->SetColor("_EmissionColor", {1, 1, 0, 1});
    EXPECT_EQ(shared->GetColor("_EmissionColor"), Colors::black);
    EXPECT_EQ(b->sharedMaterial(), shared);
    EXPECT_NE(a->sharedMaterial(), shared);
    // The same through the common renderer base, whatever the kind of renderer.
    Renderer* asRenderer = b->gameObject()->GetComponent<Renderer>();
    // Looking up the base type must find the same component, not another renderer.
    ASSERT_EQ(asRenderer, b);
    asRenderer->material()->SetColor({0, 0, 1, 1});
    EXPECT_EQ(shared->GetColor(), Colors::white);
    auto* line = GameObject::Create("line")->AddComponent<LineRenderer>();
    line->SetSharedMaterial(shared);
    EXPECT_EQ(line->gameObject()->GetComponent<Renderer>()->sharedMaterial(), shared);
    FrameDescription frame;
    RenderSystem::Get().Gather(frame);
    // Only the two balls: the line renderer has no points and would not be listed among the draws
    // anyway.
    ASSERT_EQ(frame.draws.size(), 2u);
    // Calling material() again has to return the copy already made; a fresh copy on each call
    // would make these pointers differ.
    EXPECT_EQ(frame.draws[0].material, a->material().get());
    EXPECT_EQ(frame.draws[1].material, b->material().get());
    EXPECT_NE(frame.draws[1].material, shared.get());
}

// Copying an object shares what is held by pointer, its mesh and materials, and duplicates plain
// values such as flags, widths and line points.
TEST_F(RenderComponentsTest, CopiesOfLiveObjectsShareMaterialsAndOwnTheirLinePoints) {
    auto shared = Material::Create(ShaderKind::Standard, "Board");
    MeshRenderer* original = AddBall("board", shared);
    original->receiveShadows = false;
    auto* line = original->gameObject()->AddComponent<LineRenderer>();
    line->SetPositions({{0, 0, 0}, {0, 1, 0}});
    line->startWidth = 0.3f;

    GameObject* copy = Instantiate(original->gameObject());
    auto* copyRenderer = copy->GetComponent<MeshRenderer>();
    auto* copyLine = copy->GetComponent<LineRenderer>();
    ASSERT_TRUE(copyRenderer && copyLine);
    EXPECT_EQ(copyRenderer->sharedMaterial(), shared);
    EXPECT_FALSE(copyRenderer->receiveShadows);
    EXPECT_EQ(copy->GetComponent<MeshFilter>()->mesh,
              original->gameObject()->GetComponent<MeshFilter>()->mesh);
    EXPECT_EQ(copyLine->GetPositions(), line->GetPositions());
    EXPECT_FLOAT_EQ(copyLine->startWidth, 0.3f);
    // Moves a point of the copy only; the original must still have (0, 1, 0), which shows the two
    // lists are separate.
    copyLine->SetPosition(1, {5, 5, 5});
    EXPECT_EQ(line->GetPosition(1), glm::vec3(0, 1, 0));
}

TEST_F(RenderComponentsTest, TemplateFieldsReadMeshesMaterialsAndEnums) {
    // Materials read from templates are kept by name, so the test starts with none and clears them
    // again at the end, leaving no "TestFloor" for later tests.
    RenderAssets::Clear();
    GameObject* o = GameObject::Create("floor");
    auto* filter = o->AddComponent<MeshFilter>();
    auto* renderer = o->AddComponent<MeshRenderer>();
    auto* camera = o->AddComponent<Camera>();
    std::vector<std::string> problems;
    EXPECT_TRUE(ReadField(filter, "mesh", "Plane", problems));
    EXPECT_EQ(filter->mesh, MeshPrimitives::GetShared(PrimitiveType::Plane));
    // A single object stands for a list of one. Keys with a leading underscore are shader
    // properties, while "offsets" maps a texture property to its shift, here half a texture in x.
    nlohmann::json material = {
        {"name", "TestFloor"}, {"shader", "Standard"},           {"_Color", {1, 0, 0, 1}},
        {"_Glossiness", 0.25}, {"_MainTex", "Procedural/Stone"}, {"offsets", {{"_MainTex", {0.5, 0}}}}};
    EXPECT_TRUE(ReadField(renderer, "materials", material, problems));
    ASSERT_TRUE(renderer->sharedMaterial());
    const Material& m = *renderer->sharedMaterial();
    EXPECT_EQ(m.GetColor(), Color(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(m.GetFloat("_Glossiness"), 0.25f);
    EXPECT_EQ(m.GetMainTexture(), RenderAssets::FindTexture("Procedural/Stone"));
    EXPECT_EQ(m.GetMainTextureOffset(), glm::vec2(0.5f, 0.0f));
    // The same name again, alone, is the same material.
    auto* other = GameObject::Create("other")->AddComponent<MeshRenderer>();
    // An array gives one material per entry, and a plain string refers to a known name.
    // "TestFloor" is known only because the read above defined it, so that read has to come first.
    EXPECT_TRUE(
        ReadField(other, "materials", nlohmann::json::array({"TestFloor", "Default-Material"}), problems));
    EXPECT_EQ(other->sharedMaterials().size(), 2u);
    EXPECT_EQ(other->sharedMaterial(), renderer->sharedMaterial());
    EXPECT_TRUE(ReadField(camera, "clearFlags", "SolidColor", problems));
    EXPECT_EQ(camera->clearFlags, CameraClearFlags::SolidColor);
    EXPECT_TRUE(problems.empty()) << problems.front();

    // Bad values are reported with their place and leave no crash.
    struct Bad {
        Component* component;
        const char* field;
        nlohmann::json value;
    };
    // In order: an unknown mesh name, a number where a name belongs, an unknown material name, an
    // unknown shader, and an unknown texture inside an otherwise valid material.
    const Bad bad[] = {
        {filter, "mesh", "Teapot"},
        {filter, "mesh", 5},
        {renderer, "materials", "NoSuchMaterial"},
        {renderer, "materials", {{"shader", "Glass"}}},
        {renderer, "materials", {{"_MainTex", "Procedural/Nothing"}}},
    };
    for (const Bad& b : bad) {
        problems.clear();
        EXPECT_FALSE(ReadField(b.component, b.field, b.value, problems)) << b.value.dump();
        ASSERT_FALSE(problems.empty()) << b.value.dump();
        // Looks for the path anywhere in the text, as the rest of the message differs from case to
        // case.
        EXPECT_NE(problems[0].find(std::string("/") + b.field), std::string::npos) << problems[0];
    }
    RenderAssets::Clear();
}

// The camera stands 10 units back on the z axis and looks at the origin, so the expected values
// are easy to work out: the origin falls in the middle of the picture at depth 10.
TEST_F(RenderComponentsTest, CameraConvertsBetweenWorldScreenAndRays) {
    Camera* camera = AddCamera({0, 0, -10}, {0, 0, 0});
    EXPECT_EQ(Camera::main(), camera);
    int w = RenderSystem::Get().GetWidth(), h = RenderSystem::Get().GetHeight();
    glm::vec3 centre = camera->WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(centre.x, w / 2.0f, 1e-3f);
    EXPECT_NEAR(centre.y, h / 2.0f, 1e-3f);
    // The z of a screen point is the distance in front of the camera in world units, not a depth
    // between 0 and 1.
    EXPECT_NEAR(centre.z, 10.0f, 1e-4f);
    // +X is to the right of the picture, +Y up.
    EXPECT_GT(camera->WorldToScreenPoint({1, 0, 0}).x, centre.x);
    EXPECT_GT(camera->WorldToScreenPoint({0, 1, 0}).y, centre.y);
    Ray ray = camera->ScreenPointToRay({w / 2.0f, h / 2.0f});
    EXPECT_NEAR(glm::length(ray.direction - glm::vec3(0, 0, 1)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(ray.origin - glm::vec3(0, 0, -10)), 0.0f, 1e-4f);
    glm::vec3 p(1.5f, -0.75f, 3.0f);
    // The way back works only because z keeps the depth. This point lies 3 - (-10) = 13 units
    // ahead, and without that number any point along the ray would fit.
    glm::vec3 back = camera->ScreenToWorldPoint(camera->WorldToScreenPoint(p));
    EXPECT_NEAR(glm::length(back - p), 0.0f, 1e-3f);
    camera->gameObject()->SetTag("Untagged");
    // The tag is looked at on each call, so taking it away is enough to leave no main camera.
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(RenderComponentsTest, RenderSystemDrawsTheSceneAndWritesAScreenshot) {
    RenderOptions options;
    options.width = 160;
    options.height = 90;
    options.softwareRendering = true;
    // Init fails where no GL context can be made, which skips the test instead of failing it.
    if (!RenderSystem::Get().Init(options)) GTEST_SKIP() << "no OpenGL through EGL on this machine";
    Camera* camera = AddCamera({0, 1, -4}, {0, 0.5f, 0});
    // A plain background gives the exact colour blue, so pixels outside the ball can be compared
    // with 255.
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = {0, 0, 1, 1};
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({50, -30, 0});
    sun->AddComponent<Light>()->shadows = LightShadows::Soft;
    auto ballMaterial = Material::Create(ShaderKind::Standard);
    ballMaterial->SetColor({1, 0.5f, 0, 1});
    MeshRenderer* ball = AddBall("ball", ballMaterial);
    RenderSystem::Get().RenderFrame();
    EXPECT_GE(RenderSystem::Get().GetDrawCallCount(), 2);  // shadow and ball

    testsupport::TempDir dir;
    std::string path = (dir / "frame.png").string();
    // Saves the frame just rendered, so RenderFrame has to come first; reading the file back tests
    // the writing as well.
    ASSERT_TRUE(RenderSystem::Get().Screenshot(path));
    rendertest::Picture p;
    ASSERT_TRUE(rendertest::LoadPng(path, p));
    ASSERT_EQ(p.width, 160);
    // The middle of 160 by 90, where the ball appears because the camera looks straight at its
    // centre.
    const std::uint8_t* middle = p.At(80, 45);
    EXPECT_GT(middle[0], 100);  // orange ball, not the blue background
    EXPECT_LT(middle[2], 80);
    // Near the edge of the picture and well clear of the ball, so it shows the untouched
    // background.
    const std::uint8_t* corner = p.At(2, 2);
    EXPECT_EQ(corner[2], 255);

    // The ball on a layer the camera does not see leaves the background.
    ball->gameObject()->SetLayer(11);
    // Clears bit 11 and keeps all the others, so just the ball's layer is hidden.
    camera->cullingMask = ~(1u << 11);
    RenderSystem::Get().RenderFrame();
    ASSERT_TRUE(RenderSystem::Get().Screenshot(path));
    ASSERT_TRUE(rendertest::LoadPng(path, p));
    // The same pixel that was orange before now has the full blue of the background.
    EXPECT_EQ(p.At(80, 45)[2], 255);
}

}  // namespace
