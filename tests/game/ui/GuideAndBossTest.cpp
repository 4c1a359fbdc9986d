// The guide arrow's closing rule and finger, the boss bar's fill, and the aim marker's life.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/assets/AssetStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/stage/StageManager.h"
#include "game/ui/UIAimAt.h"
#include "game/ui/UIBossHealthSlider.h"
#include "game/ui/UIGuideArrow.h"
#include "tests/game/ui/UIFixture.h"

using namespace game;

namespace {

// Turns a screen angle and a push strength into a vector, converting to radians since std::cos and
// std::sin expect them. At(10, 0.9) is about (0.89, 0.16), so its length is the strength.
glm::vec2 At(float degrees, float strength) {
    float a = degrees * static_cast<float>(M_PI) / 180.0f;
    return glm::vec2(std::cos(a), std::sin(a)) * strength;
}

class GuideAndBossTest : public testsupport::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        InitUI();
        DriveTimers();
    }
    UIManager& ui() { return UIManager::inst(); }
};

// Each refusal changes one input of the accepted push: 0.7 is too weak at the same 10 degrees, and
// 20 degrees is too far off at the same 0.9. A zero direction has no angle to compare, so even a
// full push is refused.
TEST(UIGuideArrowRule, ClosesOnlyForAStrongPushCloseToTheDirection) {
    EXPECT_TRUE(UIGuideArrow::PushFollows(At(10.0f, 0.9f), {1.0f, 0.0f}));
    EXPECT_FALSE(UIGuideArrow::PushFollows(At(10.0f, 0.7f), {1.0f, 0.0f}));
    EXPECT_FALSE(UIGuideArrow::PushFollows(At(20.0f, 0.9f), {1.0f, 0.0f}));
    EXPECT_FALSE(UIGuideArrow::PushFollows(At(0.0f, 1.0f), {0.0f, 0.0f}));
}

TEST_F(GuideAndBossTest, TheGuideSlidesItsFingerAndClosesWhenThePlayerPushesThatWay) {
    int completed = 0;
    std::function<void()> done = [&] { ++completed; };
    // The direction is passed with length 2 and must be stored normalised, as (1, 0).
    UIGuideArrow* guide = ui().OpenUI<UIGuideArrow>(EUILayer::Guide, {3, glm::vec2(2.0f, 0.0f), done, true});
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->direction, glm::vec2(1.0f, 0.0f));
    EXPECT_TRUE(guide->finger->gameObject()->activeSelf());
    RunSeconds(0.5f);
    EXPECT_GT(guide->finger->transform()->localPosition().x, 100.0f);  // on its way to 64 + 288
    // Five degrees at full strength lies inside the accepted range, so the push closes the guide
    // long before its three slides are over.
    StageManager::inst().forceDirection = At(5.0f, 1.0f);
    RunFrames(2);
    EXPECT_FALSE(ui().IsOpen<UIGuideArrow>());
    EXPECT_EQ(completed, 1);
    // The closed screen is kept rather than destroyed, so the pointer still works and shows the
    // finger hidden and back at its start, 64.
    EXPECT_FALSE(guide->finger->gameObject()->activeSelf());
    EXPECT_NEAR(guide->finger->transform()->localPosition().x, 64.0f, 1e-3f);
    // With the push cleared, the second guide can close only through its single slide finishing.
    StageManager::inst().forceDirection = glm::vec2(0.0f);
    // Its slides done, it closes by itself.
    ui().OpenUI<UIGuideArrow>(EUILayer::Guide, {1, glm::vec2(0.0f, 1.0f), done, true});
    RunSeconds(1.2f);
    EXPECT_FALSE(ui().IsOpen<UIGuideArrow>());
    EXPECT_EQ(completed, 2);
}

TEST_F(GuideAndBossTest, TheBossBarFollowsItsMechanism) {
    IHealthSource boss;
    UIBossHealthSlider* bar =
        ui().OpenUI<UIBossHealthSlider>(EUILayer::Top, {static_cast<IHealthSource*>(&boss)});
    // Opening the bar is what subscribes it to the source.
    ASSERT_TRUE(boss.OnValueChanged);
    boss.OnValueChanged(3.0f, 4.0f);
    EXPECT_FLOAT_EQ(bar->healthSlider->fillAmount, 0.75f);
    // A maximum of 0 must give an empty bar, not the result of 1 / 0.
    boss.OnValueChanged(1.0f, 0.0f);
    EXPECT_FLOAT_EQ(bar->healthSlider->fillAmount, 0.0f);
}

TEST_F(GuideAndBossTest, AnAimMarkerSitsOnLayer3AndDestroysItselfAfterItsAlertTime) {
    const engine::GameObject* prototype = engine::AssetStore::Get().LoadTemplate("UI/UITemplate/UIAimMarker");
    ASSERT_NE(prototype, nullptr);
    UIAimAt* marker = UIAimAt::Create(prototype, {0.0f, 0.0f, 5.0f}, 1.0f);
    ASSERT_NE(marker, nullptr);
    // The marker destroys itself during the test, so the Ref is what can be asked about it
    // afterwards; the raw pointer would dangle.
    engine::Ref<UIAimAt> ref(marker);
    EXPECT_EQ(marker->transform()->parent(), ui().GetLayer(EUILayer::Layer3));
    // The marker outlives its 1.0 s alert by 0.1 s. The two runs of 0.6 s check it at 0.6 s, still
    // alive, and at 1.2 s, past 1.1 and gone.
    EXPECT_FLOAT_EQ(marker->destroyTime, 1.1f);
    RunSeconds(0.6f);
    ASSERT_TRUE(ref);
    EXPECT_TRUE(marker->isTwinkle);  // 0.5 s before the shot
    EXPECT_TRUE(marker->_Img_Aim->gameObject()->activeSelf());
    RunSeconds(0.6f);
    EXPECT_FALSE(ref);
}

}  // namespace
