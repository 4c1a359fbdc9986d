// Light shows and light areas: hide mode turns the show round, and a tint stopped by the opposite
// one half-way ends at the opposite's goal.
#include <gtest/gtest.h>

#include "engine/render/Light.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/effects/MaterialColorFactor.h"
#include "game/mechanisms/lights/LightInterpolatorArea.h"
#include "game/mechanisms/lights/LightShow.h"
#include "tests/support/GameFixture.h"

using namespace game;

namespace {

using LightEffectsTest = testsupport::GameFixture;

TEST_F(LightEffectsTest, HideModeHidesOnOpenAndShowsOnClose) {
    engine::GameObject* lamps = engine::GameObject::Create("Lamps");
    auto* lamp = engine::GameObject::Create("Lamp", lamps->transform())->AddComponent<MaterialColorCurve>();
    engine::GameObject* host = engine::GameObject::Create("Show");
    // Switched off while the component is added and set up, so that lightParent and hideMode are
    // in place when the show is first enabled.
    host->SetActive(false);
    auto* show = host->AddComponent<LightShow>();
    show->lightParent = lamps->transform();
    show->hideMode = true;
    host->SetActive(true);  // enabled: as opened
    ASSERT_EQ(show->curves.size(), 1u);
    EXPECT_FALSE(lamp->gameObject()->activeSelf());
    // Set away from 0 so that the check after closing proves the curve was restarted when its lamp
    // was shown.
    lamp->totalTime = 5.0f;
    show->ButtonMachineryClose();
    EXPECT_TRUE(lamp->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(lamp->totalTime, 0.0f);
    // With hideMode off the same call does the opposite and hides the lamp, which the close above
    // had left on.
    show->hideMode = false;
    show->ButtonMachineryClose();
    EXPECT_FALSE(lamp->gameObject()->activeSelf());
}

TEST_F(LightEffectsTest, AnAreaLeftSoonAfterEnteringEndsAtItsStartColour) {
    auto* light = engine::GameObject::Create("Light")->AddComponent<engine::Light>();
    light->color = {0.2f, 0.2f, 0.2f, 1.0f};
    auto* area = engine::GameObject::Create("Area")->AddComponent<LightInterpolatorArea>();
    area->targetLight = light;
    area->startColor = light->color;
    area->targetColor = {1.0f, 0.5f, 0.0f, 1.0f};
    area->duration = 0.2f;
    area->ButtonMachineryOpen();
    // A quarter of the 0.2 second tint, so the light is on its way but not at its goal when the
    // area closes.
    RunSeconds(0.05f);
    EXPECT_GT(light->color.r, 0.2f);
    area->ButtonMachineryClose();
    // Longer than the whole duration, so the return has ended. The colour must then be the start
    // colour, not the half-way colour at which the first tint was stopped.
    RunSeconds(0.5f);
    EXPECT_NEAR(light->color.r, 0.2f, 1e-4f);
    EXPECT_NEAR(light->color.g, 0.2f, 1e-4f);
}

// The first stage warms its fill light as the ball nears the end: the area finds its light.
TEST_F(LightEffectsTest, TheFirstStagesEndAreaTargetsItsFillLight) {
    ASSERT_TRUE(engine::SceneManager::LoadScene("Stage_1_1"));
    LightInterpolatorArea* area = nullptr;
    engine::Light* fill = nullptr;
    for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects()) {
        // The argument true includes inactive objects in the search. The light below is looked for
        // among root objects only, so moving FillLight under a parent would fail this test.
        if (!area) area = root->GetComponentInChildren<LightInterpolatorArea>(true);
        if (root->name() == "FillLight") fill = root->GetComponent<engine::Light>();
    }
    ASSERT_TRUE(area);
    ASSERT_TRUE(fill);
    // Compares the component itself, so a reference to another light in the scene would fail too.
    EXPECT_EQ(area->targetLight.Get(), fill);
}

}  // namespace
