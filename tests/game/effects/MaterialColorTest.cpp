// The colour factor and curve: the factor multiplies all four channels, SetCurve takes the curve's
// length, and a curve ending at time 0 keeps the colour finite.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/AnimationCurve.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/effects/MaterialColorFactor.h"

using namespace game;

namespace {

struct MaterialColorTest : ::testing::Test {
    void SetUp() override { engine::World::Get().Reset(); }
    void TearDown() override { engine::World::Get().Reset(); }
};

TEST_F(MaterialColorTest, FactorMultipliesEveryChannel) {
    auto* factor = engine::GameObject::Create("Lamp")->AddComponent<MaterialColorFactor>();
    factor->initColor = {0.5f, 0.25f, 1.0f, 0.5f};
    factor->value = 0.5f;
    EXPECT_EQ(factor->CurrentColor(), factor->initColor);  // 0.8 + 0.4 × 0.5 = 1
    factor->value = 1.0f;
    glm::vec4 bright = factor->CurrentColor();
    EXPECT_NEAR(bright.r, 0.6f, 1e-5f);
    EXPECT_NEAR(bright.a, 0.6f, 1e-5f);  // alpha too
    factor->IsCustom = true;
    factor->CustomColor = {1, 0, 0, 1};
    EXPECT_NEAR(factor->CurrentColor().r, 1.2f, 1e-5f);
}

TEST_F(MaterialColorTest, SetCurveTakesTheCurvesLengthAndNeverDividesByZero) {
    auto* curve = engine::GameObject::Create("Lamp")->AddComponent<MaterialColorCurve>();
    engine::AnimationCurve twoSeconds = engine::AnimationCurve::Linear(0.0f, 0.2f, 2.0f, 1.0f);
    curve->SetCurve(twoSeconds, -1.0f, 0.0f);
    EXPECT_FLOAT_EQ(curve->duration(), 2.0f);
    EXPECT_FLOAT_EQ(curve->totalTime, 0.0f);
    EXPECT_NEAR(curve->value, 0.2f, 1e-5f);
    curve->SetCurve(twoSeconds, 0.0f, 0.5f);  // 0: the current cycle length
    EXPECT_FLOAT_EQ(curve->totalTime, 1.0f);

    engine::AnimationCurve instant(std::vector<engine::Keyframe>{engine::Keyframe(0.0f, 0.7f, 0.0f, 0.0f)});
    curve->SetCurve(instant, -1.0f, 0.0f);
    EXPECT_GT(curve->duration(), 0.0f);
    curve->IsCustom = true;
    curve->initColor = {1, 1, 1, 1};
    curve->Update();
    EXPECT_TRUE(std::isfinite(curve->totalTime));
    EXPECT_TRUE(std::isfinite(curve->CurrentColor().r));
}

// A renderer given another material later (a ball changed at a start point) keeps its pulse: the
// factor follows the new material and starts from its colour.
TEST_F(MaterialColorTest, TheFactorFollowsAMaterialGivenLater) {
    engine::GameObject* ball = engine::GameObject::Create("Ball");
    auto* renderer = ball->AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(engine::Material::Create(engine::ShaderKind::Standard, "Wood"));
    auto* factor = ball->AddComponent<MaterialColorFactor>();
    factor->nameIndex = 1;
    factor->value = 1.0f;  // 1.2 times
    factor->Start();
    auto stone = engine::Material::Create(engine::ShaderKind::Standard, "Stone");
    stone->SetColor("_Color", {0.5f, 0.5f, 0.5f, 1.0f});
    renderer->SetMaterial(std::make_shared<engine::Material>(*stone));
    factor->Update();
    EXPECT_NEAR(renderer->material()->GetColor("_Color").r, 0.6f, 1e-5f);
    factor->Update();  // from the start colour, not compounding
    EXPECT_NEAR(renderer->material()->GetColor("_Color").r, 0.6f, 1e-5f);
}

}  // namespace
