// The guide screens' hooks: once installed, a guide opens and closes the arrow screen and a light
// counter drives the boss bar; cleared, no mechanism can reach a screen.
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "game/machinery/guides/GuideScreens.h"
#include "game/machinery/guides/LightingsControlMachinery.h"
#include "game/ui/GuideScreenHooks.h"
#include "game/ui/UIBossHealthSlider.h"
#include "game/ui/UIGuideArrow.h"
#include "tests/game/ui/UIFixture.h"

using namespace game;

namespace {

class GuideScreenHooksTest : public testsupport::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        InitUI();
        DriveTimers();
        GuideScreenHooks::Install();
    }
    void TearDown() override {
        GuideScreenHooks::Clear();
        UIFixture::TearDown();
    }
    UIManager& ui() { return UIManager::inst(); }
};

TEST_F(GuideScreenHooksTest, AGuideOpensTheArrowAndClosingItRunsTheGuidesEnd) {
    int ended = 0;
    GuideScreens::openGuideArrow(
        -1, glm::vec2(0.0f, 3.0f), [&] { ++ended; }, false);
    ASSERT_TRUE(ui().IsOpen<UIGuideArrow>());
    EXPECT_EQ(ui().GetUI<UIGuideArrow>()->direction, glm::vec2(0.0f, 1.0f));
    GuideScreens::closeGuideArrow();
    EXPECT_FALSE(ui().IsOpen<UIGuideArrow>());
    EXPECT_EQ(ended, 1);
}

TEST_F(GuideScreenHooksTest, TheBossBarShowsTheLightCounterFromItsCurrentValueOn) {
    auto* counter = engine::GameObject::Create("Lights")->AddComponent<LightingsControlMachinery>();
    GuideScreens::openBossHealthBar(counter);
    ASSERT_TRUE(GuideScreens::bossHealthBarOpen());
    UIBossHealthSlider* bar = ui().GetUI<UIBossHealthSlider>();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(counter->OnValueChanged);
    counter->OnValueChanged(1, 4);
    EXPECT_FLOAT_EQ(bar->healthSlider->fillAmount, 0.25f);
    counter->OnValueChanged(-2, -4);  // a counter of -1 a light
    EXPECT_FLOAT_EQ(bar->healthSlider->fillAmount, 0.5f);
    GuideScreens::closeBossHealthBar();
    EXPECT_FALSE(GuideScreens::bossHealthBarOpen());
    EXPECT_FALSE(counter->OnValueChanged);  // the closed bar no longer listens
    // Anything else than a light counter opens nothing.
    GuideScreens::openBossHealthBar(counter->gameObject());
    EXPECT_FALSE(GuideScreens::bossHealthBarOpen());
}

TEST_F(GuideScreenHooksTest, ClearingClosesTheScreensAndRemovesTheHooks) {
    GuideScreens::openGuideArrow(1, glm::vec2(1.0f, 0.0f), nullptr, false);
    GuideScreenHooks::Clear();
    EXPECT_FALSE(ui().IsOpen<UIGuideArrow>());
    EXPECT_FALSE(GuideScreens::openGuideArrow);
    EXPECT_FALSE(GuideScreens::openBossHealthBar);
    EXPECT_FALSE(GuideScreens::bossHealthBarOpen);
}

}  // namespace
