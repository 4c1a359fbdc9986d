// The message box when requests overlap: a box shown again while it closes after an answer keeps
// the new request open and the old answer goes to the old caller only; a request that another one
// replaces while it waits is answered Cancel rather than left waiting for ever.
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/ui/UIMessageBox.h"
#include "tests/game/ui/UIFixture.h"

using namespace game;

namespace {

class MessageBoxRequestsTest : public testsupport::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        InitUI();
    }
};

TEST_F(MessageBoxRequestsTest, ShownAgainWhileClosingTheOldAnswerGoesToTheOldCallerOnly) {
    std::vector<std::pair<char, EUIMessageBoxResult>> answers;
    UIMessageBox* box = UIMessageBox::Show("A", [&](EUIMessageBoxResult r) { answers.push_back({'A', r}); });
    RunSeconds(1.0f);
    box->OnOK();  // the closing animation starts
    RunFrames(2);
    UIMessageBox::Show("B", [&](EUIMessageBoxResult r) { answers.push_back({'B', r}); });
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], std::make_pair('A', EUIMessageBoxResult::OK));
    RunSeconds(1.0f);
    EXPECT_TRUE(box->gameObject()->activeSelf()) << "the old closing hid the new box";
    EXPECT_EQ(box->_Txt_Message->text, "B");
    EXPECT_EQ(answers.size(), 1u);
    box->OnCancel();
    RunSeconds(1.0f);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1], std::make_pair('B', EUIMessageBoxResult::Cancel));
    EXPECT_FALSE(box->gameObject()->activeSelf());
}

TEST_F(MessageBoxRequestsTest, ARequestReplacedWhileItWaitsIsAnsweredCancel) {
    auto first = UIMessageBox::ShowDefer("first", "OK");
    RunSeconds(1.0f);
    auto second = UIMessageBox::ShowDefer("second", "OK");
    ASSERT_FALSE(first->IsPending());
    EXPECT_EQ(first->Value(), EUIMessageBoxResult::Cancel);
    EXPECT_TRUE(second->IsPending());
    RunSeconds(1.0f);
    UIManager::inst().GetUI<UIMessageBox>()->OnOK();
    RunSeconds(1.0f);
    ASSERT_FALSE(second->IsPending());
    EXPECT_EQ(second->Value(), EUIMessageBoxResult::OK);
}

}  // namespace
