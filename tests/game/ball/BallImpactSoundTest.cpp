// The shipped wood ball's impacts on real physics: rolled into a metal-marked wall at speed 3 it
// plays its metal impact once, and a second hit within a second plays nothing; rolling along the
// stone-marked floor on the way plays no impact at all.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "game/audio/AudioManager.h"
#include "game/audio/AudioMaterialDefine.h"
#include "game/audio/BallAudioListener.h"
#include "game/data/StageAssets.h"
#include "game/data/StageSetting.h"
#include "tests/game/stage/StageTestSupport.h"

using namespace stagetest;

namespace {

class BallImpactSoundTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        game::AudioManager::inst().Init();
    }
    // Impact sources started so far, by clip name (each source counted once).
    void Collect() {
        engine::Transform* root = game::AudioManager::inst().listener()->transform()->parent();
        for (auto* source : root->gameObject()->GetComponentsInChildren<engine::AudioSource>(true))
            if (source->clip && source->clip->name().rfind("Hit_", 0) == 0)
                started[source->clip->name()].insert(source);
    }
    int Started(const std::string& name) { return static_cast<int>(started[name].size()); }
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
            RunFrames(1);
            Collect();
        }
    }
    std::map<std::string, std::set<engine::AudioSource*>> started;
};

TEST_F(BallImpactSoundTest, AHitOnAMetalWallSoundsOnceWithinASecond) {
    Floor(nullptr, {0, 0, 0}, {30, 1, 6})->AddComponent<game::AudioMaterialDefine>()->material =
        game::MaterialType::Stone;
    engine::GameObject* wall = Node("Wall", nullptr, {4.0f, 1.0f, 0.0f});
    wall->AddComponent<engine::BoxCollider>()->size = {1, 2, 6};
    wall->AddComponent<game::AudioMaterialDefine>()->material = game::MaterialType::Metal;

    engine::GameObject* ball = game::StageAssets::InstantiateMachineryBase(game::StageSetting::WoodBallAsset);
    ASSERT_TRUE(ball);
    auto* body = ball->GetComponent<engine::Rigidbody>();
    ball->transform()->SetPosition({2.2f, 0.5f, 0.0f});
    Run(0.3f);                              // settled on the floor
    body->SetVelocity({3.6f, 0.0f, 0.0f});  // about 3 when it reaches the wall
    Run(0.4f);
    EXPECT_EQ(Started("Hit_Wood_Metal"), 1);
    EXPECT_EQ(Started("Hit_Wood_Stone"), 0);  // rolling is no impact

    // Back off and hit again at once: within the second nothing more plays; later it does.
    auto hitAgain = [&] {
        ball->transform()->SetPosition({2.4f, 0.5f, 0.0f});
        body->SetVelocity({3.6f, 0.0f, 0.0f});
        Run(0.3f);
    };
    hitAgain();
    EXPECT_EQ(Started("Hit_Wood_Metal"), 1);
    Run(1.5f);
    hitAgain();
    EXPECT_EQ(Started("Hit_Wood_Metal"), 2);
}

}  // namespace
