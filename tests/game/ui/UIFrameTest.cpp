// The UI frame: screens by type on layers, created once from their templates; key routing from
// the front layer; the message box's answers and titles.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/LanguageManager.h"
#include "game/data/LocaliztionText.h"
#include "game/ui/UIEventTriggerListener.h"
#include "game/ui/UIMessageBox.h"
#include "tests/game/ui/UIFixture.h"

using namespace game;

namespace {

// A screen with no template: opening it must fail without registering it.
class UINoTemplateScreen : public UIBase {
    ENGINE_COMPONENT(UINoTemplateScreen)
};
ENGINE_REGISTER(UINoTemplateScreen, UIBase) {}

// Runs the real UIManager and the message box template from the game's assets, without a Launch.
// Each test starts from a freshly booted game with an empty UI, then opens screens through the
// manager and drives them by direct calls or by scripted input that takes the engine's own route.
// The message box serves as the sample screen for layers, keys, answers, titles and pointer
// events.
class UIFrameTest : public testsupport::UIFixture {
protected:
    void SetUp() override {
        // The base must come first: it resets and boots the game and fixes the screen size, and
        // InitUI builds the UI on top of that.
        UIFixture::SetUp();
        InitUI();
    }
    UIManager& ui() { return UIManager::inst(); }
};

TEST_F(UIFrameTest, RootHasItsLayersCameraAndEventSystemAndSurvivesSceneChanges) {
    UIRoot* root = ui().root();
    ASSERT_NE(root, nullptr);
    EXPECT_NE(root->canvas(), nullptr);
    EXPECT_NE(root->uiCamera(), nullptr);
    EXPECT_NE(root->eventSystem(), nullptr);
    const char* names[] = {"Bottom", "Layer1", "Layer2", "Layer3", "Top", "Guide", "System"};
    // The enum values 0 to 6 must keep the order of these names, because they are cast from the
    // index. Two other children come before the layers, so Bottom has sibling index 2 and System
    // has 8.
    for (int i = 0; i < 7; ++i) {
        ASSERT_NE(ui().GetLayer(static_cast<EUILayer>(i)), nullptr) << names[i];
        EXPECT_EQ(ui().GetLayer(static_cast<EUILayer>(i))->gameObject()->name(), names[i]);
        EXPECT_EQ(ui().GetLayer(static_cast<EUILayer>(i))->GetSiblingIndex(), i + 2);  // drawn in this order
    }
    ui().Init();  // a second Init keeps the one root
    EXPECT_EQ(ui().root(), root);
}

TEST_F(UIFrameTest, AScreenIsCreatedOnceAndStaysOnItsFirstLayer) {
    UIMessageBox* first = ui().OpenUI<UIMessageBox>(EUILayer::Top);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->name(), "_UIMessageBox");
    EXPECT_EQ(first->transform()->parent(), ui().GetLayer(EUILayer::Top));
    EXPECT_TRUE(ui().IsOpen<UIMessageBox>());
    ui().CloseUI<UIMessageBox>();
    EXPECT_FALSE(ui().IsOpen<UIMessageBox>());
    // Closing keeps the screen registered, so opening it again gives the same object. The layer
    // passed here has no effect: the screen stays under Top, where it was first created.
    UIMessageBox* again = ui().OpenUI<UIMessageBox>(EUILayer::Guide);
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->transform()->parent(), ui().GetLayer(EUILayer::Top));
    EXPECT_TRUE(ui().IsOpen<UIMessageBox>());

    // Clearing, unlike closing, forgets the screen. The next open creates it anew, and this time
    // the layer argument counts.
    ui().ClearAllUI();
    RunFrames(1);
    EXPECT_FALSE(ui().IsOpen<UIMessageBox>());
    UIMessageBox* fresh = ui().OpenUI<UIMessageBox>(EUILayer::System);
    EXPECT_EQ(fresh->transform()->parent(), ui().GetLayer(EUILayer::System));
}

TEST_F(UIFrameTest, AMissingTemplateRaisesAndLeavesNothingRegistered) {
    EXPECT_FALSE(ui().IsOpen<UINoTemplateScreen>());
    ui().CloseUI<UINoTemplateScreen>();  // never opened: nothing happens
    EXPECT_THROW(ui().OpenUI<UINoTemplateScreen>(EUILayer::Top), std::runtime_error);
    EXPECT_FALSE(ui().IsOpen<UINoTemplateScreen>());
    EXPECT_EQ(ui().GetUI<UINoTemplateScreen>(), nullptr);
    // An unknown class name gives null, while a known class without a template throws; callers
    // that open by name must check the result.
    EXPECT_EQ(ui().OpenUI(std::string("NoSuchScreenClass"), EUILayer::Top), nullptr);
}

// Key routing goes front to back and stops at the first screen that takes the key.
TEST_F(UIFrameTest, KeysGoToTheFrontmostScreenThatTakesThem) {
    // With no screen open nobody takes the key, so the dispatch reports false.
    EXPECT_FALSE(
        ui().root()->DispatchMessage("OnKeyDown", engine::Value(static_cast<int>(engine::KeyCode::Escape))));
    // A list instead of a single value, so that a second answer to the same box would show in its
    // size.
    std::vector<EUIMessageBoxResult> answers;
    UIMessageBox::Show("Quit?", [&](EUIMessageBoxResult r) { answers.push_back(r); });
    // Lets the opening animation finish before keys are sent.
    RunSeconds(0.5f);
    // A key the box does not take is not consumed.
    EXPECT_FALSE(
        ui().root()->DispatchMessage("OnKeyDown", engine::Value(static_cast<int>(engine::KeyCode::Space))));
    Script(Key(0.0, engine::KeyCode::Escape));
    RunSeconds(1.0f);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], EUIMessageBoxResult::Cancel);  // two buttons: Escape is NO
    EXPECT_FALSE(ui().IsOpen<UIMessageBox>());
}

// One way to answer the box. `name` becomes part of the test's name, so it must be unique and use
// only letters and digits. `press` must be one of the listed words: another word matches no branch
// below, and the box would then stay unanswered.
struct BoxCase {
    const char* name;
    int buttons;        // 1 or 2
    const char* press;  // "escape", "return", "background", "ok", "no"
    EUIMessageBoxResult expected;
};

class MessageBoxAnswers : public UIFrameTest, public ::testing::WithParamInterface<BoxCase> {};

// Follows one box from opening to answer: no interaction while it opens, one press, still pending
// a frame later, then the expected result with the screen closed.
TEST_P(MessageBoxAnswers, AnswerOnceAfterTheCloseAnimation) {
    const BoxCase& c = GetParam();
    // The number of titles passed decides the number of buttons: two titles show OK and NO, one
    // title hides NO.
    auto result = c.buttons == 2 ? UIMessageBox::ShowDefer("Sure?", std::string("Yes"), std::string("No"))
                                 : UIMessageBox::ShowDefer("Done", std::string("Fine"));
    UIMessageBox* box = ui().GetUI<UIMessageBox>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->_Btn_NO->gameObject()->activeSelf(), c.buttons == 2);
    EXPECT_TRUE(box->_Btn_OK->gameObject()->activeSelf());
    EXPECT_FALSE(box->canvasGroup->interactable);  // while the opening plays
    RunSeconds(0.5f);
    EXPECT_TRUE(box->canvasGroup->interactable);

    // Copied into a std::string so that the comparisons below look at the characters; comparing
    // the const char* with a literal would compare addresses.
    std::string press = c.press;
    if (press == "escape") Script(Key(0.0, engine::KeyCode::Escape));
    if (press == "return") Script(Key(0.0, engine::KeyCode::Return));
    auto tapOn = [&](engine::Component* target) {
        engine::UISystem::UpdateLayout();  // where the layout puts it now
        glm::vec2 corners[4];
        target->gameObject()->GetComponent<engine::RectTransform>()->GetScreenCorners(corners);
        // Corners 0 and 2 are opposite, so half their sum is the middle of the target: (100, 200)
        // and (300, 260) give (200, 230). The background is pressed at a fixed point near the
        // screen's corner instead.
        glm::vec2 p = press == "background" ? glm::vec2(40.0f, 40.0f) : (corners[0] + corners[2]) * 0.5f;
        auto taps = Tap(0.0, p);
        auto twice = Tap(0.1, p);  // a second press while closing is ignored
        // Both taps go into one script, because a second Script call would replace the input back
        // end and lose the first tap. The presses are at 0 and 0.1 s, the releases at 0.05 and
        // 0.15 s.
        taps.insert(taps.end(), twice.begin(), twice.end());
        Script(taps);
    };
    if (press == "background") tapOn(box->_Btn_Background.Get());
    if (press == "ok") tapOn(box->_Btn_OK.Get());
    if (press == "no") tapOn(box->_Btn_NO.Get());
    RunFrames(1);
    EXPECT_TRUE(result->IsPending());  // the answer waits for the closing animation
    // Long enough for both taps, which end at 0.15 s, and for the closing animation after them.
    RunSeconds(1.0f);
    ASSERT_FALSE(result->IsPending());
    EXPECT_EQ(result->Value(), c.expected);
    EXPECT_FALSE(ui().IsOpen<UIMessageBox>());
}

// Escape depends on the buttons: it answers OK when OK is the only one and Cancel when there is a
// NO. The background answers Cancel even on a box with one button.
INSTANTIATE_TEST_SUITE_P(
    Presses, MessageBoxAnswers,
    ::testing::Values(BoxCase{"OneButtonEscapeIsOK", 1, "escape", EUIMessageBoxResult::OK},
                      BoxCase{"OneButtonBackgroundIsCancel", 1, "background", EUIMessageBoxResult::Cancel},
                      BoxCase{"TwoButtonsEscapeIsCancel", 2, "escape", EUIMessageBoxResult::Cancel},
                      BoxCase{"ReturnIsOK", 2, "return", EUIMessageBoxResult::OK},
                      BoxCase{"OKButton", 2, "ok", EUIMessageBoxResult::OK},
                      BoxCase{"NOButton", 2, "no", EUIMessageBoxResult::Cancel}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UIFrameTest, TitlesStayUntilACallerGivesNewOnes) {
    // `box` stays valid through the whole test, because later Show calls reuse the one screen. The
    // null callback means that nobody waits for this answer.
    UIMessageBox* box = UIMessageBox::Show("A", std::string("Go"), std::string("Stay"), nullptr);
    EXPECT_EQ(box->_Txt_OK->text, "Go");
    EXPECT_EQ(box->_Txt_NO->text, "Stay");
    box->OnOK();
    RunSeconds(1.0f);
    // This overload gives no titles, so only the message changes and both buttons keep the words
    // from the first call.
    UIMessageBox::Show("B", [](EUIMessageBoxResult) {});
    EXPECT_EQ(box->_Txt_Message->text, "B");
    EXPECT_EQ(box->_Txt_OK->text, "Go");
    EXPECT_EQ(box->_Txt_NO->text, "Stay");
    EXPECT_TRUE(box->_Btn_NO->gameObject()->activeSelf());
    // Zero hides both buttons, so visibility must be set on every Show: the call before this one
    // had both showing.
    UIMessageBox::Show("C", EUIMessageBoxBtnNum::Zero, nullptr);
    EXPECT_FALSE(box->_Btn_NO->gameObject()->activeSelf());
    EXPECT_FALSE(box->_Btn_OK->gameObject()->activeSelf());
}

// The UI frame binds localised texts to the toolkit's Text, so templates can carry text ids.
TEST_F(UIFrameTest, LocalisedTextsShowInTheCurrentLanguage) {
    nlohmann::ordered_json rows = nlohmann::ordered_json::parse(
        R"([{"ID": 900001, "Define": "Hello", "English": "Hello", "ChineseSimplified": "你好"}])");
    LanguageManager::inst().Load(rows);
    LanguageManager::inst().Language(LanguageType::English);
    auto* o = engine::GameObject::Create("Label");
    auto* text = o->AddComponent<engine::Text>();
    // The object is off while the component is added, so TextID is already set when the component
    // first becomes active. Added to an active object, it could look up its text before the id was
    // there.
    o->SetActive(false);
    o->AddComponent<LocaliztionText>()->TextID = 900001;
    o->SetActive(true);
    EXPECT_EQ(text->text, "Hello");
    // The label is not touched or reactivated here; the language change alone must refresh a text
    // that is already showing.
    LanguageManager::inst().Language(LanguageType::ChineseSimplified);
    EXPECT_EQ(text->text, "你好");
}

TEST_F(UIFrameTest, TriggerListenerForwardsPointerEventsOnItsObject) {
    UIMessageBox* box = ui().OpenUI<UIMessageBox>(EUILayer::System);
    engine::GameObject* target = box->_Btn_Background->gameObject();
    UIEventTriggerListener* listener = UIEventTriggerListener::Get(target);
    // Get adds a listener only when the object has none. A second one would leave the callbacks
    // set on the first out of the caller's reach.
    EXPECT_EQ(UIEventTriggerListener::Get(target), listener);
    // Collects the calls in order, so the final comparison catches a missing, repeated or
    // misplaced event. It also proves that the position check inside onDrag really ran.
    std::vector<std::string> seen;
    listener->onDown = [&](engine::GameObject* o, engine::PointerEventData*) {
        seen.push_back("down:" + o->name());
    };
    listener->onUp = [&](engine::GameObject*, engine::PointerEventData*) { seen.push_back("up"); };
    listener->onDrag = [&](engine::GameObject*, engine::PointerEventData* e) {
        seen.push_back("drag");
        EXPECT_NEAR(e->position.x, 200.0f, 1e-3f);
    };
    // The finger goes down at x 40 and moves 160 pixels to x 200 before it lifts. Canvas units
    // equal screen pixels in this fixture, so the drag must report 200.
    Script({Pointer(0.0, engine::PointerEventType::Down, {40, 40}),
            Pointer(0.05, engine::PointerEventType::Move, {200, 40}),
            Pointer(0.1, engine::PointerEventType::Up, {200, 40})});
    RunSeconds(0.3f);
    EXPECT_EQ(seen, (std::vector<std::string>{"down:_Btn_Background", "drag", "up"}));
}

}  // namespace
