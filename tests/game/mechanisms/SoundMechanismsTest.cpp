// The two sound mechanisms: a moving part's sound plays while the ball stays by it and the part
// moves, and stops when either stops; an impact sound picks its clip by what hit it, in the
// mechanism's own slot orders, and needs all four clips.
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/scene/TypeBuilder.h"
#include "game/audio/AudioManager.h"
#include "game/audio/AudioMaterialDefine.h"
#include "game/ball/BallEntity.h"
#include "game/mechanisms/sounds/TriggerHitSound.h"
#include "game/mechanisms/sounds/TriggerSound.h"
#include "tests/game/mechanisms/MechanismTestSupport.h"

using namespace stagetest;
using namespace mechtest;

namespace {

// Slides its object along x each physics step while `moving`.
class SlidingPart : public engine::Behaviour {
    ENGINE_COMPONENT(SlidingPart)
public:
    bool moving = true;
    void FixedUpdate() override {
        if (moving) transform()->SetPosition(transform()->position() + glm::vec3(0.01f, 0.0f, 0.0f));
    }
};
ENGINE_REGISTER(SlidingPart, engine::Behaviour) {}

class SoundMechanismsTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        game::AudioManager::inst().Init();
    }
};

TEST_F(SoundMechanismsTest, AMovingPartSoundsWhileTheBallStaysAndItMoves) {
    engine::GameObject* belt = TriggerBox("Belt", nullptr, {0, 0, 0}, {4, 2, 4});
    auto* body = belt->AddComponent<engine::Rigidbody>();
    body->isKinematic = true;
    auto* source = belt->AddComponent<engine::AudioSource>();
    source->clip = game::AudioManager::inst().GetAudioClip("rotate", false);
    source->loop = true;
    auto* slide = belt->AddComponent<SlidingPart>();
    auto* sound = belt->AddComponent<game::TriggerSound>();
    InitAndActivate(sound);
    ASSERT_EQ(sound->audioSource.Get(), source);
    ASSERT_TRUE(source->outputAudioMixerGroup);  // governed by the sound switch like other effects

    // Another body by the part is not the player's ball.
    engine::Rigidbody* box = MakeBall(Wood, {0, 0, 0}, nullptr, false);
    box->gameObject()->SetLayer(0);
    RunSeconds(0.3f);
    EXPECT_FALSE(source->isPlaying());
    engine::DestroyImmediate(box->gameObject());

    engine::Rigidbody* ball = MakeBall(Wood, {0, 0, 0}, nullptr, false);
    RunSeconds(0.3f);
    EXPECT_TRUE(source->isPlaying());
    slide->moving = false;
    RunSeconds(0.1f);
    EXPECT_FALSE(source->isPlaying());  // standing still
    slide->moving = true;
    RunSeconds(0.1f);
    EXPECT_TRUE(source->isPlaying());
    ball->transform()->SetPosition({0, 20, 0});  // leaves
    RunSeconds(0.1f);
    EXPECT_FALSE(source->isPlaying());

    // Without a source the stage checker says so.
    game::MachineryReport report;
    sound->CheckMachineryValid(report);
    EXPECT_TRUE(report.findings.empty());
    engine::DestroyImmediate(source);
    sound->CheckMachineryValid(report);
    EXPECT_EQ(report.findings.size(), 1u);
}

engine::Collision HitBy(engine::GameObject* other) {
    engine::Collision c;
    c.gameObject = other;
    c.transform = other->transform();
    return c;
}

TEST_F(SoundMechanismsTest, AnImpactPicksItsClipByMaterialOrBallKind) {
    engine::GameObject* gong = Node("Gong", nullptr, {3, 0, 0});
    auto* clips = gong->AddComponent<game::AudioController>();
    clips->hitAudio = {"Hit_Wood_Metal", "Hit_Wood_Wood", "Hit_Wood_Paper", "Hit_Wood_Stone"};
    auto* hit = gong->AddComponent<game::TriggerHitSound>();
    hit->hitAudio = clips;
    InitAndActivate(hit);

    auto marked = [](game::MaterialType material, int layer) {
        engine::GameObject* go = Node("Marked", nullptr);
        go->SetLayer(layer);
        go->AddComponent<game::AudioMaterialDefine>()->material = material;
        return go;
    };
    auto ball = [](game::EBallType kind) {
        engine::GameObject* go = Node("Ball", nullptr);
        go->SetLayer(11);
        go->AddComponent<game::BallEntity>()->type = kind;
        return go;
    };
    struct Case {
        const char* what;
        engine::GameObject* other;
        bool onlyScenery;
        int slot;  // -1: no sound
    };
    const Case cases[] = {
        {"metal crate", marked(game::MaterialType::Metal, 0), true, 0},
        {"wooden crate", marked(game::MaterialType::Wood, 0), true, 1},
        {"paper crate", marked(game::MaterialType::Paper, 0), true, 2},
        {"stone crate", marked(game::MaterialType::Stone, 0), true, 3},
        {"marked object on the ball layer", marked(game::MaterialType::Wood, 11), true, -1},
        {"stone ball, scenery only", ball(game::EBallType::Stone), true, -1},
        {"unmarked object", Node("Bare", nullptr), false, -1},
        {"stone ball", ball(game::EBallType::Stone), false, 0},
        {"wood ball", ball(game::EBallType::Wood), false, 1},
        {"paper ball", ball(game::EBallType::Paper), false, 2},
        {"marked object on the ball layer, any hit", marked(game::MaterialType::Stone, 11), false, 3},
    };
    for (const Case& c : cases) {
        hit->notRespondPlayerMode = c.onlyScenery;
        std::optional<int> slot = hit->ClipIndex(HitBy(c.other));
        if (c.slot < 0)
            EXPECT_FALSE(slot) << c.what;
        else
            EXPECT_EQ(slot.value_or(-1), c.slot) << c.what;
    }

    // It plays at the mechanism, once within the interval.
    game::AudioManager& audio = game::AudioManager::inst();
    hit->notRespondPlayerMode = false;
    hit->OnCollisionEnter(HitBy(cases[8].other));
    EXPECT_EQ(audio.PlayingCount("Hit_Wood_Wood"), 1u);
    hit->OnCollisionEnter(HitBy(cases[8].other));
    EXPECT_EQ(audio.PlayingCount("Hit_Wood_Wood"), 1u);
    // Three clips are not enough: nothing plays, and the stage checker says so.
    clips->hitAudio.pop_back();
    int before = audio.currentSoundCount;
    hit->OnCollisionEnter(HitBy(cases[0].other));
    EXPECT_EQ(audio.currentSoundCount, before);
    game::MachineryReport report;
    hit->CheckMachineryValid(report);
    ASSERT_EQ(report.findings.size(), 1u);
    EXPECT_EQ(report.findings[0].field, "hitAudio");
}

}  // namespace
