// The quality controller: the resolution list it offers, the index it remembers on the first start,
// and what the quality level and a stored resolution index do to the renderer, including stored
// values that do not fit (a level of 7, an index from another device's list).
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/StoredSettings.h"
#include "engine/render/RenderSystem.h"
#include "game/core/SingletonRegistry.h"
#include "game/effects/QualityController.h"
#include "game/frame/GameManager.h"
#include "tests/support/GameFixture.h"

using engine::RenderSystem;
using engine::Resolution;
using engine::StoredSettings;
using game::QualityController;

namespace {

class QualityControllerTest : public testsupport::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        RenderSystem::Get().SetQualityLevel(1);
    }
    void TearDown() override {
        RenderSystem::Get().Shutdown();
        RenderSystem::Get().SetQualityLevel(1);
        GameFixture::TearDown();
    }
    // A screen of that size with no display of its own (no platform list), and a fresh controller
    // made on it, as the start sequence's first use makes it.
    static QualityController& ControllerOnScreen(int width, int height) {
        engine::RenderOptions options;
        options.backend = engine::RenderBackend::Null;
        options.width = width;
        options.height = height;
        EXPECT_TRUE(RenderSystem::Get().Init(options));
        game::SingletonRegistry::DestroyAll();
        return QualityController::inst();
    }
    static Resolution Screen() {
        return {RenderSystem::Get().GetWidth(), RenderSystem::Get().GetHeight(), 60};
    }
};

TEST(QualityControllerPhoneList, ScreenThenNarrowerWidthsOfTheSameShape) {
    struct Case {
        int width, height;
        std::vector<Resolution> expected;
    };
    const Case cases[] = {
        {1440, 2560, {{1440, 2560, 60}, {1080, 1920, 60}, {720, 1280, 60}, {540, 960, 60}}},
        // Not wider than 1080: no 1080 entry beyond the screen itself.
        {1080, 1920, {{1080, 1920, 60}, {720, 1280, 60}, {540, 960, 60}}},
        // Heights are truncated, not rounded (607.5 → 607, 303.75 → 303).
        {1280, 720, {{1280, 720, 60}, {1080, 607, 60}, {720, 405, 60}, {540, 303, 60}}},
        {1080, 2340, {{1080, 2340, 60}, {720, 1560, 60}, {540, 1170, 60}}},
        // An exact height stays exact where a float ratio falls a hair short (1799.99 → 1799).
        {1083, 1805, {{1083, 1805, 60}, {1080, 1800, 60}, {720, 1200, 60}, {540, 900, 60}}},
        {1440, 3200, {{1440, 3200, 60}, {1080, 2400, 60}, {720, 1600, 60}, {540, 1200, 60}}},
        // A screen with no area offers nothing (and divides by nothing).
        {0, 720, {}},
        {1280, 0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QualityController::BuildPhoneList(c.width, c.height), c.expected)
            << c.width << "x" << c.height;
}

TEST_F(QualityControllerTest, FirstUseWithoutAPlatformListOffersThePhoneListAndRemembersTheScreen) {
    QualityController& q = ControllerOnScreen(1440, 2560);
    EXPECT_EQ(q.GetResolutions(), QualityController::BuildPhoneList(1440, 2560));
    EXPECT_EQ(&q.GetResolutions(), &q.resolutions);
    // Nothing was chosen yet: the current screen (always the first entry here) becomes the choice.
    EXPECT_EQ(StoredSettings::GetInt("ResolutionIndex", -7), 0);
}

TEST_F(QualityControllerTest, AChosenIndexIsNeverOverwrittenEvenWhenOutsideTheList) {
    for (int stored : {2, 9, -3}) {
        StoredSettings::SetInt("ResolutionIndex", stored);
        ControllerOnScreen(1440, 2560);
        EXPECT_EQ(StoredSettings::GetInt("ResolutionIndex", -7), stored);
    }
}

TEST_F(QualityControllerTest, ResolutionInTheListIsApplied) {
    QualityController& q = ControllerOnScreen(1440, 2560);
    EXPECT_TRUE(q.SetResolution(2));
    EXPECT_EQ(Screen(), (Resolution{720, 1280, 60}));
    EXPECT_TRUE(q.SetResolution(3));
    EXPECT_EQ(Screen(), (Resolution{540, 960, 60}));
    EXPECT_TRUE(q.SetResolution(0));
    EXPECT_EQ(Screen(), (Resolution{1440, 2560, 60}));
}

TEST_F(QualityControllerTest, ResolutionOutsideTheListChangesNothing) {
    QualityController& q = ControllerOnScreen(1080, 1920);
    ASSERT_EQ(q.resolutions.size(), 3u);
    engine::LogCapture log;
    for (int index : {-1, 3, 4, -2, INT_MAX, INT_MIN}) {
        EXPECT_FALSE(q.SetResolution(index)) << index;
        EXPECT_EQ(Screen(), (Resolution{1080, 1920, 60})) << index;
    }
    // "Nothing chosen" is ordinary; the other indices are named in a warning each.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "resolution"), 5u);
}

TEST_F(QualityControllerTest, QualityLevelsZeroToThreeSetTheEngineLevelOthersChangeNothing) {
    QualityController& q = ControllerOnScreen(1280, 720);
    for (int level : {0, 3, 2, 1}) {
        EXPECT_TRUE(q.SetQuality(level));
        EXPECT_EQ(RenderSystem::Get().GetQualityLevel(), level);
    }
    q.SetQuality(2);
    for (int level : {7, 4, -1, INT_MIN, INT_MAX}) {
        EXPECT_FALSE(q.SetQuality(level)) << level;
        EXPECT_EQ(RenderSystem::Get().GetQualityLevel(), 2) << level;
    }
}

// The start sequence restores both stored values through the controller.
TEST_F(QualityControllerTest, StartSequenceAppliesTheStoredQualityAndResolution) {
    ControllerOnScreen(1440, 2560);
    game::SingletonRegistry::DestroyAll();
    StoredSettings::SetInt("_Quality_Num", 3);
    StoredSettings::SetInt("ResolutionIndex", 1);
    game::GameManager::inst().Start(nullptr);
    EXPECT_EQ(RenderSystem::Get().GetQualityLevel(), 3);
    EXPECT_EQ(Screen(), (Resolution{1080, 1920, 60}));
}

TEST_F(QualityControllerTest, StartSequenceWithStoredValuesThatDoNotFitKeepsTheDefaults) {
    ControllerOnScreen(1440, 2560);
    game::SingletonRegistry::DestroyAll();
    // A level the engine has not got, and an index from a device with a longer list.
    StoredSettings::SetInt("_Quality_Num", 7);
    StoredSettings::SetInt("ResolutionIndex", 6);
    game::GameManager::inst().Start(nullptr);
    EXPECT_EQ(RenderSystem::Get().GetQualityLevel(), 1);
    EXPECT_EQ(Screen(), (Resolution{1440, 2560, 60}));
    EXPECT_EQ(StoredSettings::GetInt("ResolutionIndex", -7), 6);
}

TEST_F(QualityControllerTest, FirstStartWithNothingStoredKeepsTheScreenAndLevelOne) {
    ControllerOnScreen(1440, 2560);
    game::SingletonRegistry::DestroyAll();
    RenderSystem::Get().SetQualityLevel(0);
    game::GameManager::inst().Start(nullptr);
    EXPECT_EQ(RenderSystem::Get().GetQualityLevel(), 1);  // the stored default, 1
    EXPECT_EQ(StoredSettings::GetInt("ResolutionIndex", -7), 0);
    EXPECT_EQ(Screen(), (Resolution{1440, 2560, 60}));
}

// With a display, the list is the display's own modes (a window opens for a moment); skipped on
// machines with no display, where the phone list above is what the game offers.
TEST_F(QualityControllerTest, WithADisplayTheListIsTheDisplaysModes) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
    engine::RenderOptions options;
    options.backend = engine::RenderBackend::Window;
    options.width = 640;
    options.height = 480;
    if (!RenderSystem::Get().Init(options) || RenderSystem::Get().GetResolutions().empty())
        GTEST_SKIP() << "no window or no display modes";
    game::SingletonRegistry::DestroyAll();
    QualityController& q = QualityController::inst();
    std::vector<Resolution> modes = RenderSystem::Get().GetResolutions();
    EXPECT_EQ(q.resolutions, modes);
    // The window's size at 60 Hz, found on all three values, or -1.
    int expected = -1;
    for (std::size_t i = 0; i < modes.size() && expected < 0; ++i)
        if (modes[i] == Screen()) expected = static_cast<int>(i);
    EXPECT_EQ(StoredSettings::GetInt("ResolutionIndex", -7), expected);
}

}  // namespace
