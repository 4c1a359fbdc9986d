// The shipped balls show their mood: each template's colour turns to the alarmed colour and pulses
// while it falls, and is exactly its own again once it lands on a plain floor.
#include <gtest/gtest.h>

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/ball/BallEmotionController.h"
#include "game/data/StageAssets.h"
#include "game/data/StageSetting.h"
#include "tests/game/stage/StageTestSupport.h"

using namespace stagetest;

namespace {

using BallTemplateEmotionTest = StageFixture;

TEST_F(BallTemplateEmotionTest, EveryBallTurnsAlarmedInTheAirAndItsOwnColourOnTheFloor) {
    Floor(nullptr, {0, 0, 0}, {20, 1, 20});
    float x = -4.0f;
    for (const char* name : {game::StageSetting::PaperBallAsset, game::StageSetting::WoodBallAsset,
                             game::StageSetting::StoneBallAsset}) {
        engine::GameObject* ball = game::StageAssets::InstantiateMachineryBase(name);
        ASSERT_TRUE(ball) << name;
        ball->transform()->SetPosition({x += 4.0f, 0.5f, 0.0f});  // resting on the floor
        auto* emotion = ball->GetComponent<game::BallEmotionController>();
        auto* renderer = ball->GetComponent<engine::Renderer>();
        ASSERT_TRUE(emotion && renderer) << name;
        ASSERT_GE(emotion->Curves.size(), 5u) << name;
        RunSeconds(0.2f);
        const glm::vec4 own = renderer->material()->GetColor("_Color");

        ball->transform()->SetPosition({x, 6.0f, 0.0f});  // thrown up: in the air
        float least = 1e9f, most = -1e9f;
        for (int frame = 0; frame < 30; ++frame) {
            RunFrames(1);
            float brightness = glm::length(glm::vec3(renderer->material()->GetColor("_Color")));
            least = std::min(least, brightness);
            most = std::max(most, brightness);
        }
        glm::vec4 falling = renderer->material()->GetColor("_Color");
        glm::vec3 amber = glm::normalize(glm::vec3(emotion->alarmedColor));
        EXPECT_GT(glm::dot(glm::normalize(glm::vec3(falling)), amber), 0.999f) << name << ": the alarmed hue";
        EXPECT_GT(most - least, 0.1f) << name << ": it pulses";

        RunSeconds(2.5f);  // lands and settles
        glm::vec4 landed = renderer->material()->GetColor("_Color");
        EXPECT_NEAR(glm::length(glm::vec3(landed - own)), 0.0f, 1e-4f) << name;
    }
}

}  // namespace
