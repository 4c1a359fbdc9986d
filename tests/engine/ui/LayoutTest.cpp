// Rectangle arithmetic: anchors, pivots, stretching, the Transform kept in step, canvas scaling to
// several windows, conversions between screen points and rectangles, and layout groups.
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UITestSupport.h"

using namespace engine;

namespace {

class LayoutTest : public uitest::UITest {};

TEST_F(LayoutTest, CanvasScalesItsReferenceResolutionToTheWindow) {
    struct Case {
        glm::vec2 screen;
        float match;
        float scale;
        glm::vec2 size;
    };
    const Case cases[] = {
        {{1080, 1920}, 0.5f, 1.0f, {1080, 1920}},
        {{540, 960}, 0.5f, 0.5f, {1080, 1920}},
        // A landscape desktop window: the geometric mean of the two ratios at match 0.5.
        {{1280, 720}, 0.5f, std::sqrt((1280.0f / 1080.0f) * (720.0f / 1920.0f)), {0, 0}},
        {{1280, 720}, 0.0f, 1280.0f / 1080.0f, {1080, 720.0f * 1080.0f / 1280.0f}},
        {{1280, 720}, 1.0f, 720.0f / 1920.0f, {1280.0f * 1920.0f / 720.0f, 1920}},
    };
    Canvas* canvas = MakeCanvas();
    for (const Case& c : cases) {
        SetScreen(c.screen.x, c.screen.y);
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5f) << c.screen.x << "x" << c.screen.y;
        glm::vec2 size = canvas->rectTransform()->rect().size();
        glm::vec2 want = c.size.x > 0 ? c.size : c.screen / c.scale;
        EXPECT_NEAR(size.x, want.x, 0.01f);
        EXPECT_NEAR(size.y, want.y, 0.01f);
    }
}

TEST_F(LayoutTest, AnchorsPivotsAndSizeDeltaGiveTheRectangle) {
    Canvas* canvas = MakeCanvas();
    RectTransform* panel = Node("Panel", canvas->transform(), {400, 300}, {100, 50});
    panel->pivot = {0, 1};
    UIRect r = panel->rect();
    EXPECT_EQ(r.x, 0.0f);
    EXPECT_EQ(r.y, -300.0f);
    EXPECT_EQ(r.width, 400.0f);
    EXPECT_EQ(r.height, 300.0f);

    // A stretched child: anchors at 10 % and 90 % of the panel's width, inset by 20 units.
    RectTransform* child = Node("Child", panel->transform(), {-40, 0});
    child->anchorMin = {0.1f, 0.0f};
    child->anchorMax = {0.9f, 1.0f};
    child->pivot = {0.5f, 0.5f};
    r = child->rect();
    EXPECT_FLOAT_EQ(r.width, 400 * 0.8f - 40);
    EXPECT_FLOAT_EQ(r.height, 300.0f);
    UISystem::UpdateLayout();
    // The panel's pivot is its top-left, so the child's centre is at (200, -150) in its space.
    EXPECT_FLOAT_EQ(child->transform()->localPosition().x, 200.0f);
    EXPECT_FLOAT_EQ(child->transform()->localPosition().y, -150.0f);
    // The panel sits at the canvas centre plus its anchored position.
    EXPECT_EQ(panel->transform()->localPosition(), glm::vec3(100, 50, 0));

    // Anchored at the canvas's top-right corner.
    RectTransform* corner = Node("Corner", canvas->transform(), {100, 100}, {-60, -60});
    corner->anchorMin = corner->anchorMax = {1, 1};
    UISystem::UpdateLayout();
    EXPECT_EQ(corner->transform()->localPosition(), glm::vec3(540 - 60, 960 - 60, 0));
    SetScreen(540, 960);  // the same canvas units on a smaller window
    UISystem::UpdateLayout();
    EXPECT_EQ(corner->transform()->localPosition(), glm::vec3(540 - 60, 960 - 60, 0));
}

TEST_F(LayoutTest, TransformMovesAreTakenBackIntoTheAnchoredPosition) {
    Canvas* canvas = MakeCanvas();
    RectTransform* knob = Node("Knob", canvas->transform(), {50, 50}, {10, 20});
    knob->anchorMin = knob->anchorMax = {0, 0};
    UISystem::UpdateLayout();
    EXPECT_EQ(knob->transform()->localPosition(), glm::vec3(-540 + 10, -960 + 20, 0));
    // A tween moving the Transform wins over the stale anchored position...
    knob->transform()->SetLocalPosition({-500, -900, 0});
    UISystem::UpdateLayout();
    EXPECT_EQ(knob->anchoredPosition, glm::vec2(40, 60));
    // ...and a later write of the field wins over the Transform.
    knob->anchoredPosition = {0, 0};
    UISystem::UpdateLayout();
    EXPECT_EQ(knob->transform()->localPosition(), glm::vec3(-540, -960, 0));
}

TEST_F(LayoutTest, ScreenPointsMapIntoRectanglesAtEveryWindowSize) {
    Canvas* canvas = MakeCanvas();
    RectTransform* panel = Node("Panel", canvas->transform(), {200, 200}, {100, -200});
    panel->transform()->SetLocalScale({2, 2, 1});
    for (glm::vec2 screen : {glm::vec2(1080, 1920), glm::vec2(720, 1280), glm::vec2(1280, 720)}) {
        SetScreen(screen.x, screen.y);
        UISystem::UpdateLayout();
        float s = canvas->scaleFactor();
        // The panel's pivot lies at the screen centre moved by its position in canvas units.
        glm::vec2 centre = screen * 0.5f + glm::vec2(100, -200) * s;
        glm::vec2 local;
        ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(
            panel, centre + glm::vec2(40, 0) * s, nullptr, local));
        // Scale 2: 40 canvas units are 20 of the panel's own.
        EXPECT_NEAR(local.x, 20.0f, 1e-3f);
        EXPECT_NEAR(local.y, 0.0f, 1e-3f);
        EXPECT_TRUE(
            RectTransformUtility::RectangleContainsScreenPoint(panel, centre + glm::vec2(199, 199) * s));
        EXPECT_FALSE(
            RectTransformUtility::RectangleContainsScreenPoint(panel, centre + glm::vec2(201, 0) * s));
        glm::vec2 back = RectTransformUtility::LocalPointToScreenPoint(panel, local);
        EXPECT_NEAR(back.x, centre.x + 40 * s, 1e-2f);
    }
}

TEST_F(LayoutTest, WorldPointsReachTheScreenThroughACamera) {
    SetScreen(0, 0);  // the render system's own screen
    GameObject* camObject = GameObject::Create("Camera");
    Camera* camera = camObject->AddComponent<Camera>();
    glm::vec2 screen(RenderSystem::Get().GetWidth(), RenderSystem::Get().GetHeight());
    glm::vec2 centre = RectTransformUtility::WorldToScreenPoint(camera, {0, 0, 10});
    EXPECT_NEAR(centre.x, screen.x * 0.5f, 0.5f);
    EXPECT_NEAR(centre.y, screen.y * 0.5f, 0.5f);
    glm::vec2 up = RectTransformUtility::WorldToScreenPoint(camera, {0, 1, 10});
    EXPECT_GT(up.y, centre.y);
}

TEST_F(LayoutTest, VerticalLayoutStacksChildrenAndTheFitterSizesTheContent) {
    Canvas* canvas = MakeCanvas();
    RectTransform* content = Node("Content", canvas->transform(), {600, 0});
    content->pivot = {0.5f, 1.0f};
    auto* group = content->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->padding = {10, 10, 20, 30};
    group->spacing = 5;
    group->childForceExpandWidth = true;
    auto* fitter = content->gameObject()->AddComponent<ContentSizeFitter>();
    fitter->verticalFit = FitMode::PreferredSize;
    std::vector<RectTransform*> rows;
    for (int i = 0; i < 3; ++i) {
        RectTransform* row = Node("Row" + std::to_string(i), content->transform(), {0, 0});
        auto* e = row->gameObject()->AddComponent<LayoutElement>();
        e->preferredHeight = 100.0f + 10.0f * i;
        rows.push_back(row);
    }
    RectTransform* hidden = Node("Hidden", content->transform());
    hidden->gameObject()->SetActive(false);
    UISystem::UpdateLayout();
    EXPECT_FLOAT_EQ(content->rect().height, 20 + 100 + 110 + 120 + 2 * 5 + 30);
    float tops[3] = {20, 125, 240};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(rows[i]->rect().width, 580.0f) << i;
        EXPECT_FLOAT_EQ(rows[i]->rect().height, 100.0f + 10.0f * i) << i;
        // The row's top edge in the content's space (the content's pivot is its top edge).
        float top = rows[i]->transform()->localPosition().y + rows[i]->rect().y + rows[i]->rect().height;
        EXPECT_FLOAT_EQ(top, -tops[i]) << i;
        EXPECT_FLOAT_EQ(rows[i]->transform()->localPosition().x + rows[i]->rect().x, -290.0f) << i;
    }
}

}  // namespace
