// The sample screen template: loading a UI template with atlases, texts, a scroll list and a
// button; and its picture drawn through EGL over a 3D frame against the reference picture.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>

#include "engine/assets/AssetStore.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UITestSupport.h"

using namespace engine;

namespace {

// Loads one UI template from the fixtures folder and checks it at three depths: sprite lookups by
// path, the instantiated node tree including a tap on its button, and the rendered pixels against
// a stored PNG. The fixture points the asset store at that folder before each test and clears it
// afterwards, so lookups and template loads resolve there. The picture test also starts the
// renderer itself, and is skipped where that fails.
const std::string kFixtures = std::string(ROLLWORK_FIXTURES_DIR) + "/ui";
const std::string kReference = kFixtures + "/sample_screen.png";
constexpr int kWidth = 360, kHeight = 640;

class ScreenTest : public uitest::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        AssetStore::Get().SetRoot(kFixtures);
        Image::GrayscaleMaterial();
    }
    // Undoes the set-up in reverse, with the base class last. The uninstall runs after each test,
    // although in this class only the picture test calls Install.
    void TearDown() override {
        UISystem::Uninstall();
        AssetStore::Get().Clear();
        UITest::TearDown();
    }
    // Returns a fresh instance and leaves the loaded prototype alone, or null if the template does
    // not load, so callers assert on the result. An event system is created only when none is
    // current.
    GameObject* Open() {
        GameObject* prototype = AssetStore::Get().LoadTemplate("UI/UITemplate/_UISample");
        if (!prototype) return nullptr;
        if (!EventSystem::current()) GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        return Instantiate(prototype);
    }
};

TEST_F(ScreenTest, AtlasesGiveSpritesByNameAndRejectBadSheets) {
    SpritePtr icon = Sprites::Find("Altas/Sample/icon");
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->size(), glm::vec2(32, 32));
    // The icon's 32 pixels start at x = 68 on a sheet 160 wide, so u runs from 68/160 = 0.425 to
    // 100/160 = 0.625.
    EXPECT_EQ(icon->uvMin(), glm::vec2(68.0f / 160.0f, 0.0f));
    EXPECT_EQ(icon->uvMax(), glm::vec2(100.0f / 160.0f, 0.5f));
    EXPECT_EQ(Sprites::Find("Altas/Sample/panel")->border, glm::vec4(16));
    // Four ways to miss: an unknown name in a real sheet, an unknown sheet, a path that climbs
    // with "..", and a name with no sheet. Each gives an empty pointer.
    EXPECT_FALSE(Sprites::Find("Altas/Sample/missing"));
    EXPECT_FALSE(Sprites::Find("Altas/Nothing/icon"));
    EXPECT_FALSE(Sprites::Find("../Altas/Sample/icon"));
    EXPECT_FALSE(Sprites::Find("icon"));
}

TEST_F(ScreenTest, TheSampleTemplateBuildsAWorkingScreen) {
    GameObject* screen = Open();
    ASSERT_NE(screen, nullptr);
    Transform* t = screen->transform();
    ASSERT_NE(t->Find("Panel/MixedText"), nullptr);
    Text* mixed = t->Find("Panel/MixedText")->gameObject()->GetComponent<Text>();
    ASSERT_NE(mixed, nullptr);
    EXPECT_EQ(mixed->layout().missingGlyphs, 0);
    EXPECT_GE(mixed->lineCount(), 2);
    Image* bar = t->Find("Panel/HealthSlider")->gameObject()->GetComponent<Image>();
    EXPECT_EQ(bar->type, ImageType::Filled);
    EXPECT_FLOAT_EQ(bar->fillAmount, 0.6f);
    EXPECT_TRUE(t->Find("Panel/GreyIcon")->gameObject()->GetComponent<Image>()->drawsGrey());

    auto* scroll = t->Find("List")->gameObject()->GetComponent<ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    ASSERT_TRUE(scroll->content);
    UISystem::UpdateLayout();
    EXPECT_GT(scroll->content->rect().height, 520.0f) << "six rows overflow the list";

    auto* ok = t->Find("_Btn_OK")->gameObject()->GetComponent<BounceButton>();
    ASSERT_NE(ok, nullptr);
    int clicks = 0;
    // The listener holds a reference to the local counter, so no click may arrive once the test
    // body has ended.
    ok->onClick.AddListener([&] { ++clicks; });
    Tap({540, 220});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScreenTest, SampleScreenPictureMatchesItsReference) {
    SetScreen(0, 0);  // the render system's own size
    RenderOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.softwareRendering = true;
    if (!RenderSystem::Get().Init(options)) GTEST_SKIP() << "no OpenGL through EGL on this machine";
    GameObject* camObject = GameObject::Create("Main Camera");
    Camera* camera = camObject->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = {0.2f, 0.3f, 0.5f, 1.0f};
    GameObject* screen = Open();
    ASSERT_NE(screen, nullptr);
    // A translucent layer lets the 3D frame show through the bottom of the screen.
    screen->GetComponent<Image>()->color.a = 0.85f;
    // Must come before RenderFrame, so that the frame read back below includes the UI.
    UISystem::Install();
    RenderSystem::Get().RenderFrame();
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(RenderSystem::Get().GetDevice().ReadPixels(rgba, w, h));
    ASSERT_EQ(w, kWidth);
    // One pass over the frame: texts share the glyph atlas, images the sprite atlas.
    int uiCalls = RenderSystem::Get().GetDrawCallCount();
    EXPECT_LE(uiCalls, 6) << "quads reordered into few batches where no overlap forbids it";

    // With the variable set, the current frame overwrites the reference and is then compared with
    // itself. Only a run without it tests against an earlier picture.
    if (std::getenv("ROLLWORK_UPDATE_PICTURES")) {
        ASSERT_TRUE(WritePng(kReference, rgba, w, h));
    }
    int rw = 0, rh = 0, n = 0;
    // The final 4 forces four channels whatever the file holds, so both buffers share one byte
    // layout and a single index serves both.
    unsigned char* ref = stbi_load(kReference.c_str(), &rw, &rh, &n, 4);
    ASSERT_NE(ref, nullptr) << "no reference picture; run once with ROLLWORK_UPDATE_PICTURES=1 and look at "
                            << kReference;
    ASSERT_EQ(rw, w);
    ASSERT_EQ(rh, h);
    std::size_t over = 0;
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        int worst = 0;
        // A pixel is judged by its worst channel: four differences of 3 pass, while a single
        // difference of 4 counts it as over.
        for (int c = 0; c < 4; ++c) worst = std::max(worst, std::abs(int(rgba[i + c]) - int(ref[i + c])));
        if (worst > 3) ++over;
    }
    stbi_image_free(ref);
    // Of 360 x 640 = 230400 pixels, 0.2 % is 460.8, so 460 may differ and 461 fail.
    EXPECT_LE(static_cast<double>(over) / (w * h), 0.002) << over << " pixels differ";

    // Drawing the same screen again gives the same pixels, and a changed text does not.
    RenderSystem::Get().RenderFrame();
    std::vector<std::uint8_t> again;
    ASSERT_TRUE(RenderSystem::Get().GetDevice().ReadPixels(again, w, h));
    // Exact equality, unlike the tolerance above, because both frames come from the same renderer
    // in the same run.
    EXPECT_EQ(again, rgba);
    screen->transform()->Find("Panel/ChineseText")->gameObject()->GetComponent<Text>()->text = "第四关";
    RenderSystem::Get().RenderFrame();
    ASSERT_TRUE(RenderSystem::Get().GetDevice().ReadPixels(again, w, h));
    EXPECT_NE(again, rgba);
    RenderSystem::Get().Shutdown();
}

}  // namespace
