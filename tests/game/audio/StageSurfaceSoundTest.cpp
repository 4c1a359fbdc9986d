// The ball on the shipped stages' surfaces: rolling fast over the first stage's paved floor plays
// the ball's stone rolling clip, over its wooden beam the wood one, and a drop onto the floor its
// stone impact, counted by the audio service on the silent back end.
#include <gtest/gtest.h>

#include "engine/app/MainLoop.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/audio/AudioManager.h"
#include "game/data/StageAssets.h"
#include "game/data/StageSetting.h"
#include "game/frame/GameBoot.h"
#include "game/timing/TimerManager.h"
#include "tests/support/GameFixture.h"

using namespace game;

namespace {

class StageSurfaceSoundTest : public testsupport::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        GameBoot::StartStageServices();
        AudioManager::inst().Init();
        engine::MainLoop::Get().AddHook(engine::LoopPhase::AfterUpdate, "game timers",
                                        [] { TimerManager::inst().Update(); });
    }
};

TEST_F(StageSurfaceSoundTest, TheBallRollingOnTheFirstStageSoundsLikeWhatItRollsOn) {
    ASSERT_TRUE(engine::SceneManager::LoadScene("Stage_1_1"));
    struct Case {
        const char* surface;
        glm::vec3 start;  // on its top, in the middle
        const char* clip;
    };
    for (Case c : {Case{"paved floor", {0.0f, 0.55f, 2.0f}, "Roll_Wood_Stone"},
                   Case{"wooden beam", {0.0f, -1.45f, 36.0f}, "Roll_Wood_Wood"}}) {
        engine::GameObject* ball = StageAssets::InstantiateMachineryBase(StageSetting::WoodBallAsset);
        ASSERT_TRUE(ball);
        ball->transform()->SetPosition(c.start);
        auto* body = ball->GetComponent<engine::Rigidbody>();
        ASSERT_TRUE(body);
        body->SetVelocity({0.0f, 0.0f, 5.0f});
        EXPECT_TRUE(RunUntil([&] { return AudioManager::inst().PlayingCount(c.clip) > 0; }, 0.5f))
            << c.surface;
        engine::DestroyImmediate(ball);
        RunSeconds(1.5f);  // the clip ends and the next may start
    }
    // Dropped from 2 m onto the paved floor: an impact on stone, at the floor.
    engine::GameObject* ball = StageAssets::InstantiateMachineryBase(StageSetting::WoodBallAsset);
    ball->transform()->SetPosition({0.0f, 2.5f, 6.0f});
    EXPECT_TRUE(RunUntil([&] { return AudioManager::inst().PlayingCount("Hit_Wood_Stone") > 0; }, 1.5f));
}

}  // namespace
