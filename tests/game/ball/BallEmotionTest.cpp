// The ball's emotion pulse: alarmed in the air, back to normal on an unmarked floor, a marked
// object's emotion and colour while touched, and a template with fewer curves than emotions.
#include <gtest/gtest.h>

#include "engine/physics/Collision.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/ball/BallEmotionController.h"

using namespace game;

namespace {

struct BallEmotionTest : ::testing::Test {
    void SetUp() override {
        engine::World::Get().Reset();
        engine::GameObject* ball = engine::GameObject::Create("Ball");
        curve = ball->AddComponent<MaterialColorCurve>();
        emotion = ball->AddComponent<BallEmotionController>();
        emotion->Curves = {engine::AnimationCurve::Linear(0, 1, 1, 1),
                           engine::AnimationCurve::Linear(0, 0, 3, 1)};
    }
    void TearDown() override { engine::World::Get().Reset(); }
    static engine::Collision With(engine::GameObject* o) {
        engine::Collision c;
        c.gameObject = o;
        return c;
    }
    MaterialColorCurve* curve = nullptr;
    BallEmotionController* emotion = nullptr;
};

TEST_F(BallEmotionTest, AlarmedInTheAirMarkedWhileTouchedNormalOtherwise) {
    engine::GameObject* floor = engine::GameObject::Create("Floor");
    engine::GameObject* spikes = engine::GameObject::Create("Spikes");
    auto* mark = spikes->AddComponent<EmotionDefine>();
    mark->emotionType = EmotionType::Anger;
    mark->FinalColor = {1, 0, 0, 1};

    emotion->OnCollisionEnter(With(floor));
    emotion->OnCollisionExit(With(floor));  // dropped from the ledge
    EXPECT_TRUE(curve->IsCustom);
    EXPECT_EQ(curve->CustomColor, emotion->alarmedColor);  // Alarmed has no curve here: colour only
    emotion->OnCollisionEnter(With(floor));
    EXPECT_FALSE(curve->IsCustom);

    emotion->OnCollisionEnter(With(spikes));
    EXPECT_TRUE(curve->IsCustom);
    EXPECT_EQ(curve->CustomColor, glm::vec4(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(curve->duration(), 3.0f);  // the Anger curve's length
    emotion->OnCollisionExit(With(spikes));    // still on the floor
    EXPECT_FALSE(curve->IsCustom);
    EXPECT_EQ(emotion->collisionCount, 1);
    EXPECT_EQ(emotion->emotionCount, 0);
}

}  // namespace
