// UI graphics and canvas groups as targets of animation clips ("material._Color", "material.alpha"),
// as the screens' open and close animations drive them.
#include <gtest/gtest.h>

#include "engine/anim/AnimationAssets.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UITestSupport.h"

using namespace engine;

namespace {

// Plays a one-second clip on a canvas group and on the text below it, then draws the canvas, which
// covers the path from JSON curve to component field to finished quad. The state is started at
// time 0 and a single update moves it on by 0.5, to the middle of its curves. Drawing comes last
// because it turns the values the animator has written into quads.
class UIAnimationTest : public uitest::UITest {};

TEST_F(UIAnimationTest, ClipsFadeAGroupAndTintAText) {
    Canvas* canvas = MakeCanvas();
    RectTransform* screen = Node("Screen", canvas->transform(), {500, 500});
    auto* group = screen->gameObject()->AddComponent<CanvasGroup>();
    RectTransform* label = Node("Label", screen->transform(), {400, 100});
    auto* text = label->gameObject()->AddComponent<Text>();
    text->text = "Ready 准备";
    auto c = AnimationAssets::ControllerFromText(R"({
      "clips": {"open": {"length": 1, "curves": [
        {"path": "", "property": "material.alpha", "curve": [[0, 0], [1, 1]]},
        {"path": "Label", "property": "material._Color", "r": [[0, 1], [1, 0]], "g": [[0, 1], [1, 0]],
         "b": [[0, 1], [1, 0]], "a": [[0, 1], [1, 1]]}]}},
      "layers": [{"states": [{"name": "open", "clip": "open"}]}]})",
                                                 "open.json");
    ASSERT_NE(c, nullptr);
    auto* animator = screen->gameObject()->AddComponent<Animator>();
    animator->SetController(c);
    animator->Play("open", 0, 0.0f);
    AnimatorSystem::Update(0.5f, 0.5f);
    EXPECT_NEAR(group->alpha, 0.5f, 1e-4f);
    EXPECT_NEAR(text->color.r, 0.5f, 1e-4f);
    std::vector<OverlayQuad> quads;
    UISystem::Draw(quads, 1080, 1920);
    ASSERT_FALSE(quads.empty());
    // The text's own alpha curve stays at 1, so the 0.5 seen here has to come from the group: 1 ×
    // 0.5.
    EXPECT_NEAR(quads[0].color.a, 0.5f, 1e-4f) << "the group's alpha reaches the text's quads";
}

}  // namespace
