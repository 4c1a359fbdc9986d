// Controls: the drop-down's silent set and its list, the input field's limit and end of edit,
// scrolling with its events, images (native size, fills, grey), canvas group alpha and the
// press-bounce button.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UITestSupport.h"

using namespace engine;

namespace {

// Drives UI controls with simulated pointers, keys and direct calls on a canvas made in SetUp,
// then checks their fields, the events their listeners collect and the quads that UISystem::Draw
// emits. Steps inside a test build on one another: a later check relies on the value, focus or
// scroll offset the earlier steps left behind. Controls that move over time are stepped by hand
// with a chosen unscaled delta time, so no real clock is involved.
class ControlsTest : public uitest::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        canvas = MakeCanvas();
    }
    // Turns an offset from the canvas centre, y up, into a screen point of the 1080 × 1920 screen:
    // At(0, 300) is (540, 1260).
    static glm::vec2 At(float x, float y) { return {540 + x, 960 + y}; }
    // The time step is a global that the scroll area reads, so it is set just before the call. It
    // keeps that value afterwards.
    static void LateUpdate(ScrollRect* s, float dt) {
        Time::unscaledDeltaTime = dt;
        s->LateUpdate();
    }
    Canvas* canvas = nullptr;
};

TEST_F(ControlsTest, DropdownValueSetFromCodeIsSilentAndAChoiceFiresOnce) {
    Image* box = Box("Language", canvas->transform(), {400, 80}, {0, 300});
    auto* dropdown = box->gameObject()->AddComponent<Dropdown>();
    RectTransform* label = Node("Label", box->transform(), {400, 80});
    auto* caption = label->gameObject()->AddComponent<Text>();
    dropdown->captionText = Ref<Text>(caption);
    dropdown->AddOptions(std::vector<std::string>{"English", "简体中文", "Français"});
    std::vector<int> changes;
    dropdown->onValueChanged.AddListener([&](int v) { changes.push_back(v); });

    dropdown->SetValue(1);
    EXPECT_EQ(dropdown->value(), 1);
    EXPECT_EQ(caption->text, "简体中文");
    dropdown->SetValue(99);  // clamped, still silent
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_TRUE(changes.empty());

    // The player opens the list and picks the first option: one event with its index.
    Tap(At(0, 300));
    ASSERT_TRUE(dropdown->IsExpanded());
    GameObject* list = dropdown->listObject();
    // An assertion, not an expectation, because the next check dereferences child 1. The list
    // holds one child per option and nothing else.
    ASSERT_EQ(list->transform()->childCount(), 3);
    EXPECT_EQ(list->transform()->GetChild(1)->Find("Item Label")->gameObject()->GetComponent<Text>()->text,
              "简体中文");
    // The list hangs below the box: item 0 right under it.
    Tap(At(0, 300 - 40 - 30));
    EXPECT_FALSE(dropdown->IsExpanded());
    // The value was 2 after the clamped set, so picking option 0 is a real change and is reported
    // with the new index.
    EXPECT_EQ(changes, (std::vector<int>{0}));
    EXPECT_EQ(caption->text, "English");
    // Choosing the option already chosen fires nothing; a tap beside the list closes it.
    Tap(At(0, 300));
    // The box is 80 high around 300, so 300 − 40 is its lower edge; 30 further down, at 230, lies
    // inside item 0.
    Tap(At(0, 300 - 40 - 30));
    Tap(At(0, 300));
    // Screen point (1040, 60): still on the screen, but clear of both the box and its open list.
    Tap(At(500, -900));
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(changes, (std::vector<int>{0}));
    // Not interactable: no list.
    dropdown->interactable = false;
    Tap(At(0, 300));
    EXPECT_FALSE(dropdown->IsExpanded());
}

TEST_F(ControlsTest, InputFieldKeepsToItsLimitAndEndsTheEditOnce) {
    Image* box = Box("Name", canvas->transform(), {600, 100}, {0, 0});
    auto* field = box->gameObject()->AddComponent<InputField>();
    RectTransform* label = Node("Text", box->transform(), {600, 100});
    field->textComponent = Ref<Text>(label->gameObject()->AddComponent<Text>());
    field->characterLimit = 5;
    std::vector<std::string> ends;
    field->onEndEdit.AddListener([&](const std::string& s) { ends.push_back(s); });

    field->Append("ignored");  // not focused
    EXPECT_EQ(field->text(), "");
    Tap(At(0, 0));
    ASSERT_TRUE(field->isFocused());
    // Two characters of three UTF-8 bytes each. A limit counted in bytes would already be passed
    // here.
    field->Append("纸球");
    // Three places are left of the five: a and b go in, the line break is dropped, c takes the
    // last place and d is cut.
    field->Append("ab\ncd");  // a line break never enters one line
    EXPECT_EQ(field->text(), "纸球abc") << "five code points, whatever their bytes";
    EXPECT_EQ(field->textComponent->text, "纸球abc");
    EXPECT_TRUE(EventSystem::current()->ProcessKeyDown(KeyCode::Backspace));
    EXPECT_EQ(field->text(), "纸球ab");
    // Text set from code obeys the same limit as typed text: eight letters become five.
    field->SetText("abcdefgh");
    EXPECT_EQ(field->text(), "abcde");
    // Return ends the edit; a key then goes to the screens again.
    EXPECT_TRUE(EventSystem::current()->ProcessKeyDown(KeyCode::Return));
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"abcde"}));
    EXPECT_FALSE(EventSystem::current()->ProcessKeyDown(KeyCode::A));
    // A tap elsewhere ends an edit too.
    Tap(At(0, 0));
    Tap(At(0, 600));
    EXPECT_FALSE(field->isFocused());
    // Only the count is checked: one end from Return and one from the tap at 600, far above a
    // field that reaches 50 from the centre.
    EXPECT_EQ(ends.size(), 2u);
}

TEST_F(ControlsTest, ScrollAreaDragsClampsAndReportsPositions) {
    Image* view = Box("View", canvas->transform(), {600, 400}, {0, 0});
    view->gameObject()->AddComponent<RectMask2D>();
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    RectTransform* content = Node("Content", view->transform(), {0, 0});
    // The content spans the view's width and hangs from its top edge by its own top. An anchored y
    // of 0 therefore shows the first row, and larger values push the content up.
    content->anchorMin = {0, 1};
    content->anchorMax = {1, 1};
    content->pivot = {0.5f, 1};
    content->gameObject()->AddComponent<VerticalLayoutGroup>();
    content->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
    for (int i = 0; i < 10; ++i) {
        auto* row = Box("Row" + std::to_string(i), content->transform(), {0, 100}, {0, 0});
        row->gameObject()->AddComponent<LayoutElement>()->preferredHeight = 100;
    }
    scroll->content = Ref<RectTransform>(content);
    scroll->movementType = MovementType::Clamped;
    // With clamping on and inertia off, the content moves by the pointer alone, so the offsets
    // below can be compared exactly.
    scroll->inertia = false;
    // The content's height comes from layout, not from its own size of 0: ten rows of 100 give
    // 1000. The pass has to run before that height and the scroll range are read.
    UISystem::UpdateLayout();
    ASSERT_FLOAT_EQ(content->rect().height, 1000.0f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4f);

    std::vector<float> positions;
    scroll->onValueChanged.AddListener([&](glm::vec2 p) { positions.push_back(p.y); });
    // Drag up: the content follows the pointer from where the drag began.
    Pointer(PointerEventType::Down, At(0, 0));
    Pointer(PointerEventType::Move, At(0, 150));
    Pointer(PointerEventType::Move, At(0, 300));
    EXPECT_TRUE(scroll->dragging());
    // The drag begins at the first move past the threshold, at 150, and not at the press. The
    // content has moved 300 − 150 = 150.
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 150.0f);
    // Past the end it stops: 1000 − 400 is as far as it goes.
    Pointer(PointerEventType::Move, At(0, 900));
    // Unclamped, the offset would be 900 − 150 = 750.
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 600.0f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-4f);
    Pointer(PointerEventType::Up, At(0, 900), 0, 0);
    EXPECT_FALSE(scroll->dragging());
    ASSERT_FALSE(positions.empty());
    EXPECT_NEAR(positions.back(), 0.0f, 1e-4f);

    // Rows scrolled out of the viewport are clipped away when drawn.
    std::vector<OverlayQuad> quads;
    UISystem::Draw(quads, 1080, 1920);
    int rows = 0;
    for (auto& q : quads)
        if (q.clip) ++rows;
    // At offset 600 the view shows 600 to 1000 of the content, which is rows 6 to 9. Row 5 ends
    // exactly on the edge and adds no quad.
    EXPECT_EQ(rows, 5) << "the view's own picture and the four rows inside it";

    // Set from code, and an elastic area springs back after an overshoot.
    scroll->SetVerticalNormalizedPosition(1.0f);
    EXPECT_NEAR(content->anchoredPosition.y, 0.0f, 1e-3f);
    scroll->movementType = MovementType::Elastic;
    // The valid range is 0 to 600, so −200 leaves a gap above the first row. Two seconds of steps,
    // 120 at 1/60, give the spring time to close it to within one unit.
    scroll->SetContentAnchoredPosition({0, -200});
    for (int i = 0; i < 120; ++i) LateUpdate(scroll, 1.0f / 60);
    EXPECT_NEAR(content->anchoredPosition.y, 0.0f, 1.0f);
    // Inertia carries a flick on after release, slowing down.
    scroll->inertia = true;
    // Offset 100 lies well inside the range, which keeps the elastic pull out of the inertia
    // check.
    scroll->SetContentAnchoredPosition({0, 100});
    scroll->velocity = {0, 1200};
    LateUpdate(scroll, 1.0f / 60);
    float first = content->anchoredPosition.y;
    EXPECT_GT(first, 0.0f);
    LateUpdate(scroll, 1.0f / 60);
    EXPECT_LT(scroll->velocity.y, 1200.0f);
    EXPECT_GT(content->anchoredPosition.y, first);
}

TEST_F(ControlsTest, ImagesTakeNativeSizesFillAndTurnGrey) {
    auto texture = std::make_shared<Texture2D>(64, 32, Color(1, 0, 0, 1));
    Image* image = Box("Icon", canvas->transform(), {10, 10}, {0, 0});
    image->sprite = Sprites::FromTexture(texture);
    image->SetNativeSize();
    EXPECT_EQ(image->rectTransform()->rect().size(), glm::vec2(64, 32));

    std::vector<OverlayQuad> quads;
    // Clears the list before drawing, so quads[0] always belongs to the latest draw, and returns
    // the count so that a test can assert it before indexing.
    auto draw = [&] {
        quads.clear();
        UISystem::Draw(quads, 1080, 1920);
        return quads.size();
    };
    ASSERT_EQ(draw(), 1u);
    EXPECT_EQ(quads[0].size, glm::vec2(64, 32));
    EXPECT_EQ(quads[0].position, glm::vec2(540 - 32, 960 - 16));

    image->type = ImageType::Filled;
    image->fillMethod = FillMethod::Horizontal;
    image->fillAmount = 0.25f;
    ASSERT_EQ(draw(), 1u);
    EXPECT_FLOAT_EQ(quads[0].size.x, 16.0f);
    // The texture is cropped along with the quad, a quarter of 64 being 16 wide, so the picture is
    // cut off and not squeezed.
    EXPECT_FLOAT_EQ(quads[0].uvMax.x, 0.25f);
    image->fillOrigin = 1;  // from the right
    draw();
    // The right edge stays at 540 + 32 = 572 and the quad starts 16 before it, at 556, showing the
    // last quarter of the texture.
    EXPECT_FLOAT_EQ(quads[0].position.x, 540 + 32 - 16);
    EXPECT_FLOAT_EQ(quads[0].uvMin.x, 0.75f);
    image->fillMethod = FillMethod::Vertical;
    image->fillOrigin = 0;  // from the bottom: the lower half of the picture
    image->fillAmount = 0.5f;
    draw();
    EXPECT_FLOAT_EQ(quads[0].size.y, 16.0f);
    // Quad positions run down from the top of the screen. The picture covers 944 to 976, so its
    // lower half starts at 960 and at v 0.5.
    EXPECT_FLOAT_EQ(quads[0].position.y, 960.0f);
    EXPECT_FLOAT_EQ(quads[0].uvMin.y, 0.5f);
    image->fillAmount = 0.0f;
    EXPECT_EQ(draw(), 0u);

    // The fill amount is still 0, which draws nothing. Leaving the filled type is what makes
    // quads[0] exist again.
    image->type = ImageType::Simple;
    image->material = Image::GrayscaleMaterial();
    draw();
    // Grey is drawn from another texture than the sprite's. The source is pure red, so equal
    // channels show that its pixels were really converted.
    ASSERT_NE(quads[0].texture, texture.get());
    const std::uint8_t* px = &quads[0].texture->GetPixels()[0];
    EXPECT_EQ(px[0], px[1]);
    EXPECT_EQ(px[1], px[2]);
    image->material = nullptr;
    draw();
    EXPECT_EQ(quads[0].texture, texture.get());

    // Canvas groups multiply alpha down the tree.
    auto* group = canvas->gameObject()->AddComponent<CanvasGroup>();
    group->alpha = 0.5f;
    image->color.a = 0.5f;
    draw();
    // Group and image multiply: 0.5 × 0.5 = 0.25. At a product of 0, checked next, the quad is
    // left out altogether.
    EXPECT_FLOAT_EQ(quads[0].color.a, 0.25f);
    group->alpha = 0.0f;
    EXPECT_EQ(draw(), 0u);
}

TEST_F(ControlsTest, DrawingBatchesByTextureWithoutChangingWhatCovers) {
    // Two textures of the same size but separate objects, so batches are told apart by which
    // texture a quad uses.
    auto a = std::make_shared<Texture2D>(4, 4), b = std::make_shared<Texture2D>(4, 4);
    auto make = [&](const char* name, const TexturePtr& t, glm::vec2 pos) {
        Image* i = Box(name, canvas->transform(), {100, 100}, pos);
        i->sprite = Sprites::FromTexture(t);
        return i;
    };
    make("A1", a, {0, 0});
    make("B", b, {50, 0});     // over A1
    make("A2", a, {100, 0});   // over B: must stay above it
    make("A3", a, {-400, 0});  // apart from all: joins A1's batch
    std::vector<OverlayQuad> quads;
    UISystem::Draw(quads, 1080, 1920);
    ASSERT_EQ(quads.size(), 4u);
    std::vector<float> xs;
    // A 100-wide box at the centre starts at 540 − 50 = 490; taking that off gives back the
    // offsets the boxes were made with.
    for (auto& q : quads) xs.push_back(q.position.x - 490);
    // A3 moves ahead of B because it overlaps nothing. A2 covers 50 to 150 and B covers 0 to 100,
    // so A2 has to stay behind B in the list although it shares A1's texture.
    EXPECT_EQ(xs, (std::vector<float>{0, -400, 50, 100}));
    EXPECT_EQ(quads[0].texture, a.get());
    EXPECT_EQ(quads[1].texture, a.get());
    EXPECT_EQ(quads[2].texture, b.get());
}

TEST_F(ControlsTest, ToggleFlipsOnClickAndFiresOnlyOnChange) {
    Image* box = Box("Music", canvas->transform(), {100, 100}, {0, 0});
    auto* toggle = box->gameObject()->AddComponent<Toggle>();
    Image* check = Box("Check", box->transform(), {50, 50}, {0, 0});
    // The check mark lies over the middle of the box, where the tap lands, and must not take the
    // ray cast itself.
    check->raycastTarget = false;
    toggle->graphic = Ref<Graphic>(check);
    std::vector<bool> heard;
    toggle->onValueChanged.AddListener([&](bool on) { heard.push_back(on); });
    Tap(At(0, 0));
    // The toggle starts on, so the first tap switches it off and hides the check mark.
    EXPECT_FALSE(toggle->isOn);
    EXPECT_FALSE(check->enabled());
    toggle->SetIsOn(false);  // no change: silent
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(check->enabled());
    toggle->SetIsOn(false);
    // Two events: the tap and the last SetIsOn. The set to the same value and the one without
    // notice add none, though the latter does bring the check mark back.
    EXPECT_EQ(heard, (std::vector<bool>{false, false}));
}

TEST_F(ControlsTest, BounceButtonShrinksWhilePressedAndSpringsBack) {
    Image* image = Box("Bounce", canvas->transform(), {200, 200}, {0, 0});
    auto* button = image->gameObject()->AddComponent<BounceButton>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Pointer(PointerEventType::Down, At(0, 0));
    // The press sets the smaller scale at once; no Update has run yet.
    EXPECT_FLOAT_EQ(image->transform()->localScale().x, 0.9f);
    Pointer(PointerEventType::Up, At(0, 0), 0, 0);
    EXPECT_EQ(clicks, 1);
    Time::unscaledDeltaTime = 0.05f;
    // Five steps of 0.05 make a quarter of a second of unscaled time, by which the scale is back
    // to exactly 1.
    for (int i = 0; i < 5; ++i) button->Update();
    EXPECT_FLOAT_EQ(image->transform()->localScale().x, 1.0f);
}

}  // namespace
