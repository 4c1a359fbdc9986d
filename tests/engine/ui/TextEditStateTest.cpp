// The text field's editing model on UTF-8 Chinese text, with no window: the caret, selection,
// Backspace and Delete go by code point; typing and pasting replace the selection within the
// limit; an input method's composition shows at the caret without entering the text.
#include <gtest/gtest.h>

#include "engine/ui/TextEditState.h"

using engine::TextEditState;

TEST(TextEditState, TheCaretAndSelectionMoveAndDeleteByCodePoint) {
    TextEditState edit;
    edit.SetText("纸球ab");
    EXPECT_EQ(edit.length(), 4);
    EXPECT_EQ(edit.caret(), 4);
    edit.MoveLeft(false);
    edit.MoveLeft(true);
    edit.MoveLeft(true);
    EXPECT_EQ(edit.selectionStart(), 1);
    EXPECT_EQ(edit.selectionEnd(), 3);
    EXPECT_EQ(edit.selectedText(), "球a");
    edit.MoveRight(false);  // a selection collapses to its end
    EXPECT_EQ(edit.caret(), 3);
    EXPECT_FALSE(edit.hasSelection());
    edit.MoveHome(true);
    EXPECT_EQ(edit.selectedText(), "纸球a");
    EXPECT_TRUE(edit.Backspace());  // the selection
    EXPECT_EQ(edit.text(), "b");
    EXPECT_EQ(edit.caret(), 0);
    EXPECT_FALSE(edit.Backspace()) << "nothing before the caret";
    edit.SetText("石头剪刀");
    edit.MoveHome(false);
    edit.MoveRight(false);
    EXPECT_TRUE(edit.Delete());
    EXPECT_EQ(edit.text(), "石剪刀");
    EXPECT_TRUE(edit.Backspace());
    EXPECT_EQ(edit.text(), "剪刀") << "a whole character, never a byte of one";
    edit.MoveEnd(false);
    EXPECT_FALSE(edit.Delete());
    edit.SetCaret(99, false);
    EXPECT_EQ(edit.caret(), 2) << "clamped";
}

TEST(TextEditState, TypingAndPastingReplaceTheSelectionWithinTheLimitOnOneLine) {
    TextEditState edit;
    edit.characterLimit = 8;
    edit.SetText("一二三四五六七八九十");
    EXPECT_EQ(edit.text(), "一二三四五六七八");
    EXPECT_FALSE(edit.Insert("多")) << "full";
    edit.MoveLeft(false);
    edit.MoveLeft(true);
    edit.MoveLeft(true);  // selects 六七
    EXPECT_TRUE(edit.Insert("ab\ncd\tef"));
    EXPECT_EQ(edit.text(), "一二三四五ab八") << "the selection's two places and no more, no line breaks";
    EXPECT_EQ(edit.caret(), 7);
    edit.SetText("");
    edit.characterLimit = 0;
    EXPECT_TRUE(edit.Insert("纸"));
    EXPECT_TRUE(edit.Insert("\xff"));  // a stray byte from outside is one replacement character
    EXPECT_EQ(edit.length(), 2);
    EXPECT_FALSE(edit.Insert("\r\n"));
    edit.SelectAll();
    EXPECT_EQ(edit.selectedText(), "纸\xEF\xBF\xBD");
}

TEST(TextEditState, ACompositionShowsAtTheCaretUntilItIsCommitted) {
    TextEditState edit;
    edit.characterLimit = 4;
    edit.SetText("ab");
    edit.MoveLeft(false);
    edit.SetComposition("你好吗", 2);  // longer than the room left: shown whole while composing
    EXPECT_TRUE(edit.composing());
    EXPECT_EQ(edit.text(), "ab");
    EXPECT_EQ(edit.DisplayText(), "a你好吗b");
    EXPECT_EQ(edit.DisplayCaret(), 3);
    EXPECT_EQ(edit.compositionStart(), 1);
    EXPECT_EQ(edit.compositionLength(), 3);
    // Committed: the input method ends the composition and types its text, cut to the limit.
    edit.SetComposition("", 0);
    EXPECT_TRUE(edit.Insert("你好吗"));
    EXPECT_EQ(edit.text(), "a你好b");
    EXPECT_EQ(edit.DisplayText(), "a你好b");
    EXPECT_EQ(edit.DisplayCaret(), 3);
    // Over a selection, the composition stands in for the selected text.
    edit.SelectAll();
    edit.SetComposition("球", 1);
    EXPECT_EQ(edit.DisplayText(), "球");
    EXPECT_EQ(edit.DisplayCaret(), 1);
}
