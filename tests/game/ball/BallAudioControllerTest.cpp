// The ball's sound choice: rolling contacts pick the rolling clip by the touched surface's
// material (or the surface's own set), a deactivated ball forgets it, and a contact with no
// points and no relative velocity is judged without dividing by zero.
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/physics/Collision.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/audio/AudioManager.h"
#include "game/audio/AudioMaterialDefine.h"
#include "game/ball/BallAudioController.h"
#include "game/frame/GameBoot.h"
#include "tests/support/GameFixture.h"

using namespace game;

namespace {

class BallAudioControllerTest : public testsupport::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        GameBoot::StartStageServices();
        AudioManager::inst().Init();
        ball = engine::GameObject::Create("Ball")->AddComponent<BallAudioController>();
        ball->BallMaterialType = MaterialType::Stone;
        ball->rollAudio = {"Roll_Stone_Metal", "Roll_Stone_Wood", "Roll_Stone_Stone"};  // no Paper entry
    }
    engine::Collision Touch(engine::GameObject* other) {
        engine::Collision c;
        c.gameObject = other;
        c.transform = other->transform();
        return c;
    }
    BallAudioController* ball = nullptr;
};

TEST_F(BallAudioControllerTest, RollingClipBySurfaceAndForgottenOnDeactivate) {
    struct Case {
        MaterialType material;
        const char* expected;  // null: none
    };
    for (Case c : {Case{MaterialType::Wood, "Roll_Stone_Wood"}, Case{MaterialType::Metal, "Roll_Stone_Metal"},
                   Case{MaterialType::Paper, nullptr}}) {
        engine::GameObject* floor = engine::GameObject::Create("Floor");
        floor->AddComponent<AudioMaterialDefine>()->material = c.material;
        ball->OnCollisionEnter(Touch(floor));
        if (c.expected) {
            ASSERT_TRUE(ball->rollingAudio);
            EXPECT_EQ(ball->rollingAudio->name(), c.expected);
        } else {
            EXPECT_FALSE(ball->rollingAudio);  // an index outside the array gives none
        }
    }
    // A surface with its own set and PlayThis: its clip at the ball's material.
    engine::GameObject* plank = engine::GameObject::Create("Plank");
    auto* own = plank->AddComponent<AudioController>();
    own->PlayType = AudioPlayType::PlayThis;
    own->rollAudio = {"Roll_Wood_Metal", "Roll_Wood_Wood", "Roll_Wood_Stone"};
    ball->OnCollisionEnter(Touch(plank));
    ASSERT_TRUE(ball->rollingAudio);
    EXPECT_EQ(ball->rollingAudio->name(), "Roll_Wood_Stone");
    // NoPlay and unmarked objects leave the choice as it is.
    own->PlayType = AudioPlayType::NoPlay;
    ball->OnCollisionEnter(Touch(plank));
    ball->OnCollisionEnter(Touch(engine::GameObject::Create("Bare")));
    EXPECT_EQ(ball->rollingAudio->name(), "Roll_Wood_Stone");

    ball->OnBallDeactivate();
    EXPECT_FALSE(ball->rollingAudio);
    // A slow ball starts no rolling sound.
    ball->OnCollisionStay(Touch(plank));
    EXPECT_EQ(AudioManager::inst().currentSoundCount, 0);
}

TEST_F(BallAudioControllerTest, RollTestWithoutContactsOrVelocity) {
    engine::GameObject* floor = engine::GameObject::Create("Floor");
    engine::Collision c = Touch(floor);
    glm::vec3 point(1.0f);
    ball->transform()->SetPosition({2, 3, 4});
    EXPECT_TRUE(ball->IsRoll(c, point));  // a zero normal faces nothing
    EXPECT_EQ(point, glm::vec3(2, 3, 4));
    // Several contacts: their mean point.
    c.contacts = {engine::ContactPoint{{0, 0, 0}, {0, 1, 0}}, engine::ContactPoint{{2, 0, 0}, {0, 1, 0}}};
    EXPECT_TRUE(ball->IsRoll(c, point));
    EXPECT_EQ(point, glm::vec3(1, 0, 0));
}

}  // namespace
