// The text field in a canvas: a tap places the caret and a drag selects; cursor keys with Shift,
// Backspace, Delete and the clipboard keys edit by code point; the platform's text input is on
// only while a field is focused, knows where the caret is, and its composition shows at the caret.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/TextInput.h"
#include "engine/ui/InputField.h"
#include "engine/ui/InputFieldCaret.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UITestSupport.h"

using namespace engine;

namespace {

class InputFieldTest : public uitest::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        canvas = MakeCanvas();
        field = MakeField("Name", {0, 0});
    }
    InputField* MakeField(const std::string& name, glm::vec2 position) {
        Image* box = Box(name, canvas->transform(), {600, 100}, position);
        auto* f = box->gameObject()->AddComponent<InputField>();
        RectTransform* label = Node("Text", box->transform(), {600, 100});
        Text* text = label->gameObject()->AddComponent<Text>();
        text->fontSize = 40;
        text->alignment = TextAnchor::MiddleLeft;
        f->textComponent = Ref<Text>(text);
        return f;
    }
    // The screen point of the caret position before code point `index` (the field is centred).
    glm::vec2 AtIndex(int index) const {
        return {540.0f + field->textComponent->gameObject()->GetComponent<InputFieldCaret>()->CaretX(index),
                960.0f};
    }
    static void Hold(KeyCode key, bool down) { Input::Inject(InputEvent::MakeKey(0.0, key, down)); }
    static bool Press(KeyCode key) { return EventSystem::current()->ProcessKeyDown(key); }
    static bool Chord(KeyCode modifier, KeyCode key) {
        Hold(modifier, true);
        bool taken = Press(key);
        Hold(modifier, false);
        return taken;
    }
    Canvas* canvas = nullptr;
    InputField* field = nullptr;
};

}  // namespace

TEST_F(InputFieldTest, ATapPlacesTheCaretAndADragSelects) {
    field->SetText("纸球paper");
    Tap({540, 960});  // focuses; the caret goes to the end, then to where the tap landed
    ASSERT_TRUE(field->isFocused());
    auto* caret = field->textComponent->gameObject()->GetComponent<InputFieldCaret>();
    ASSERT_NE(caret, nullptr);
    EXPECT_LT(caret->CaretX(1), caret->CaretX(2));
    EXPECT_LT(caret->CaretX(6), caret->CaretX(7));
    Tap(AtIndex(1) + glm::vec2(3, 0));
    EXPECT_EQ(field->editState().caret(), 1);
    Tap(AtIndex(7) + glm::vec2(400, 0));  // beyond the text's end, still on the field
    EXPECT_EQ(field->editState().caret(), 7);
    // Press after 纸, drag past 球pa.
    Pointer(PointerEventType::Down, AtIndex(1));
    Pointer(PointerEventType::Move, AtIndex(2) + glm::vec2(0, 30));
    Pointer(PointerEventType::Move, AtIndex(4));
    Pointer(PointerEventType::Up, AtIndex(4), 0, 0);
    EXPECT_EQ(field->editState().selectedText(), "球pa");
    EXPECT_EQ(caret->selectionStart, 1);
    EXPECT_EQ(caret->selectionEnd, 4);
    EXPECT_TRUE(field->isFocused());
}

TEST_F(InputFieldTest, KeysEditByCodePointAndTheClipboardKeysCopyCutAndPaste) {
    std::vector<std::string> changes;
    field->onValueChanged.AddListener([&](const std::string& s) { changes.push_back(s); });
    Tap({540, 960});
    field->Append("纸球ab");
    EXPECT_TRUE(Press(KeyCode::Home));
    Hold(KeyCode::LeftShift, true);
    Press(KeyCode::RightArrow);
    Press(KeyCode::RightArrow);
    Hold(KeyCode::LeftShift, false);
    EXPECT_EQ(field->editState().selectedText(), "纸球");
    EXPECT_TRUE(Chord(KeyCode::LeftControl, KeyCode::C));
    EXPECT_EQ(TextInput::GetClipboardText(), "纸球");
    Press(KeyCode::End);
    EXPECT_TRUE(Chord(KeyCode::RightControl, KeyCode::V));
    EXPECT_EQ(field->text(), "纸球ab纸球");
    Press(KeyCode::LeftArrow);
    Press(KeyCode::LeftArrow);
    Press(KeyCode::Backspace);
    Press(KeyCode::Delete);
    EXPECT_EQ(field->text(), "纸球a球");
    EXPECT_EQ(field->textComponent->text, "纸球a球");
    Chord(KeyCode::LeftControl, KeyCode::A);
    Chord(KeyCode::LeftControl, KeyCode::X);
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(TextInput::GetClipboardText(), "纸球a球");
    // A paste keeps to the limit, in characters.
    field->characterLimit = 3;
    TextInput::SetClipboardText("一二三四五");
    Chord(KeyCode::LeftControl, KeyCode::V);
    EXPECT_EQ(field->text(), "一二三");
    EXPECT_EQ(changes,
              (std::vector<std::string>{"纸球ab", "纸球ab纸球", "纸球a纸球", "纸球a球", "", "一二三"}))
        << "moves and copies change nothing";

    // A held Backspace repeats after a pause, and stops when let go.
    field->characterLimit = 0;
    field->SetText("abcdef");
    Time::unscaledTime = 10.0;
    Hold(KeyCode::Backspace, true);
    Press(KeyCode::Backspace);
    field->Update();
    EXPECT_EQ(field->text(), "abcde");
    Time::unscaledTime = 10.5;
    field->Update();
    Time::unscaledTime = 10.56;
    field->Update();
    EXPECT_EQ(field->text(), "abc");
    Hold(KeyCode::Backspace, false);
    Time::unscaledTime = 11.0;
    field->Update();
    EXPECT_EQ(field->text(), "abc");
    Time::unscaledTime = 0.0;
}

TEST_F(InputFieldTest, TextInputIsOnWhileFocusedAndTheCompositionShowsAtTheCaret) {
    InputField* other = MakeField("Other", {0, 300});
    EXPECT_FALSE(TextInput::active());
    field->SetText("ab");
    Tap({540, 960});
    Tap(AtIndex(1));
    ASSERT_TRUE(field->isFocused());
    EXPECT_TRUE(TextInput::active());
    EXPECT_EQ(field->editState().caret(), 1);

    // The input method composes: shown at the caret, not yet the field's text.
    std::vector<std::string> changes;
    field->onValueChanged.AddListener([&](const std::string& s) { changes.push_back(s); });
    TextInput::SetComposition("你好", 2);
    field->Update();
    EXPECT_EQ(field->textComponent->text, "a你好b");
    EXPECT_EQ(field->text(), "ab");
    auto* caret = field->textComponent->gameObject()->GetComponent<InputFieldCaret>();
    EXPECT_EQ(caret->caretIndex, 3);
    EXPECT_EQ(caret->compositionStart, 1);
    EXPECT_EQ(caret->compositionEnd, 3);
    Press(KeyCode::Backspace);  // the input method's key while composing
    Press(KeyCode::Return);
    EXPECT_EQ(field->text(), "ab");
    EXPECT_TRUE(field->isFocused());

    // Drawn, the caret tells the platform where it is: inside the field, right of the "a".
    std::vector<OverlayQuad> quads;
    UISystem::Draw(quads, 1080, 1920);
    field->Update();
    TextInputRect at = TextInput::rect();
    EXPECT_GT(at.x, AtIndex(1).x);
    EXPECT_LT(at.x, 540 + 300);
    EXPECT_GT(at.y, 1920 - 960 - 50 - 1);
    EXPECT_LT(at.y + at.height, 1920 - 960 + 50 + 1);

    // Committed: the composition ends and its text is typed.
    TextInput::SetComposition("", 0);
    Input::Inject(InputEvent::MakeText(0.0, "你好"));
    field->Update();
    EXPECT_EQ(field->text(), "a你好b");
    EXPECT_EQ(field->editState().caret(), 3);
    EXPECT_EQ(changes, (std::vector<std::string>{"a你好b"}));

    // The focus passing to another field keeps text input on; ending the edit turns it off.
    Tap({540, 960 + 300});
    EXPECT_FALSE(field->isFocused());
    EXPECT_TRUE(other->isFocused());
    EXPECT_TRUE(TextInput::active());
    Press(KeyCode::Return);
    EXPECT_FALSE(TextInput::active());
}

TEST_F(InputFieldTest, ATextWiderThanTheFieldSlidesToKeepTheCaretInView) {
    RectTransform* label = field->textComponent->rectTransform();
    field->textComponent->horizontalOverflow = HorizontalWrapMode::Overflow;
    Tap({540, 960});
    field->Append("纸球纸球纸球纸球纸球纸球纸球纸球纸球纸球");  // about 800 wide in a 600 field
    auto* caret = field->textComponent->gameObject()->GetComponent<InputFieldCaret>();
    auto caretOnScreen = [&] {
        return 540.0f + label->anchoredPosition.x + caret->CaretX(caret->caretIndex);
    };
    EXPECT_LT(label->anchoredPosition.x, -100.0f) << "slid left";
    EXPECT_LE(caretOnScreen(), 840.0f);
    EXPECT_GT(caretOnScreen(), 700.0f) << "no further than needed";
    Press(KeyCode::Home);
    EXPECT_EQ(label->anchoredPosition.x, 0.0f);
    EXPECT_GE(caretOnScreen(), 240.0f);
    Press(KeyCode::End);
    Press(KeyCode::Return);  // the edit ends: the text shows from its start
    EXPECT_EQ(label->anchoredPosition.x, 0.0f);
}
