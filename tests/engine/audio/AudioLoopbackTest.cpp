// The audio module heard through OpenAL's loopback device, which mixes exactly what it is asked
// for: panning of positional sources, mixer group levels, the null back end's timing.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

// Plays generated sine tones through AudioSource components and judges what comes out by the
// root-mean-square level of each stereo channel. In the loopback tests the fixture resets the
// World and starts the device, Source() builds a source, the test calls Play(), and Listen() runs
// one Update before it renders. AudioSystem and World are singletons shared by the tests, so each
// test that uses them resets them. The null back end test has no device and moves time only
// through Update.
constexpr int kRate = 44100;

// The clip is mono because OpenAL positions only mono buffers. At 440 Hz one second holds 440
// whole cycles, so a looped tone joins up without a click.
std::shared_ptr<AudioClip> Tone(float seconds, float hz = 440.0f) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] =
            static_cast<std::int16_t>(12000.0 * std::sin(2.0 * M_PI * hz * static_cast<double>(i) / kRate));
    return std::make_shared<AudioClip>("Tone", 1, kRate, std::move(samples));
}

struct Levels {
    double left = 0.0;
    double right = 0.0;
};

// Samples come interleaved, frame i at 2i (left) and 2i + 1 (right). The default 4410 frames are
// 0.1 s, or 44 whole cycles of 440 Hz, so the level does not depend on where in the wave the
// listening starts.
Levels Listen(int frames = 4410) {
    AudioSystem::Get().Update(0.0f);
    // OpenAL glides to a new gain or pan over its first few hundred samples: skip them.
    AudioSystem::Get().RenderSamples(2048);
    std::vector<float> samples = AudioSystem::Get().RenderSamples(frames);
    Levels levels;
    for (int i = 0; i < frames; ++i) {
        levels.left += samples[2 * i] * samples[2 * i];
        levels.right += samples[2 * i + 1] * samples[2 * i + 1];
    }
    levels.left = std::sqrt(levels.left / frames);
    levels.right = std::sqrt(levels.right / frames);
    return levels;
}

// Both groups start at 0 dB, and a source in Master/Sound is subject to both parameters.
const char* kMixer = R"({"groups": [{"path": "Master", "parameter": "MasterVolume", "volume": 0},
                                    {"path": "Master/Sound", "parameter": "SoundVolume", "volume": 0}]})";

class AudioLoopbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Get().Reset();
        // A skip here leaves out the test body but not TearDown, so Shutdown also runs after a
        // failed Init.
        if (!AudioSystem::Get().Init(AudioBackend::Loopback, kRate)) GTEST_SKIP() << "no loopback device";
    }
    void TearDown() override {
        // The World goes first, while the audio system its sources use is still up.
        World::Get().Reset();
        AudioSystem::Get().Shutdown();
    }
    // Gives a source that loops, so it outlasts repeated Listen() calls, and that is silent until
    // the caller plays it.
    AudioSource* Source(const glm::vec3& at, float spatialBlend) {
        GameObject* o = GameObject::Create("Sound");
        o->transform()->SetPosition(at);
        auto* source = o->AddComponent<AudioSource>();
        source->clip = _clip;
        source->loop = true;
        source->spatialBlend = spatialBlend;
        return source;
    }
    std::shared_ptr<AudioClip> _clip = Tone(1.0f);
};

TEST_F(AudioLoopbackTest, PositionalSourceIsLouderOnItsSide) {
    GameObject::Create("Ear")->AddComponent<AudioListener>();
    AudioSource* source = Source({4.0f, 0.0f, 0.0f}, 1.0f);
    source->Play();
    Levels right = Listen();
    EXPECT_GT(right.right, 2.0 * right.left);
    // The listener turned half round hears it on the other side.
    AudioListener::All().front()->transform()->SetRotation(glm::angleAxis(float(M_PI), glm::vec3(0, 1, 0)));
    Levels turned = Listen();
    EXPECT_GT(turned.left, 2.0 * turned.right);
    // A flat source is centred wherever it stands.
    source->spatialBlend = 0.0f;
    Levels flat = Listen();
    EXPECT_NEAR(flat.left, flat.right, 0.01 * flat.left);
    EXPECT_GT(flat.left, 0.01);
}

TEST_F(AudioLoopbackTest, GroupLevelsInDecibelsReachLiveSources) {
    auto mixer = AudioMixer::FromJson(kMixer, "test");
    ASSERT_TRUE(mixer);
    // There is no listener in this test: a flat source is heard without one.
    AudioSource* source = Source({}, 0.0f);
    source->outputAudioMixerGroup = mixer->FindMatchingGroups("Master/Sound").front();
    source->Play();
    Levels full = Listen();
    ASSERT_GT(full.left, 0.01);
    struct Case {
        const char* parameter;
        float decibels;
        double ratio;
    };
    // Gain is 10^(dB/20): -6.0206 dB gives 0.5, -20 dB gives 0.1, and -80 dB gives 0.0001, which
    // the tolerance of 0.02 counts as silence. The 0 dB case right after -80 checks that a
    // silenced source comes back.
    for (Case c : {Case{"SoundVolume", -6.0206f, 0.5}, Case{"SoundVolume", -80.0f, 0.0},
                   Case{"SoundVolume", 0.0f, 1.0}, Case{"MasterVolume", -20.0f, 0.1},
                   Case{"MasterVolume", -80.0f, 0.0}}) {
        // Both parameters return to 0 dB first, so each ratio comes from the one under test.
        mixer->SetFloat("SoundVolume", 0.0f);
        mixer->SetFloat("MasterVolume", 0.0f);
        ASSERT_TRUE(mixer->SetFloat(c.parameter, c.decibels));
        Levels heard = Listen();
        EXPECT_NEAR(heard.left / full.left, c.ratio, 0.02) << c.parameter << " at " << c.decibels;
    }
    EXPECT_FALSE(mixer->SetFloat("NoSuchVolume", 0.0f));
}

TEST_F(AudioLoopbackTest, OneShotEndsAndDestroyedSourceGoesQuiet) {
    AudioSource* source = Source({}, 0.0f);
    source->clip = Tone(0.05f);
    source->loop = false;
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    Listen(2205);  // 0.1 s in all: past the clip's end
    // No Update follows the rendering, so isPlaying() itself has to notice that the clip ended.
    EXPECT_FALSE(source->isPlaying());

    AudioSource* looping = Source({}, 0.0f);
    looping->Play();
    EXPECT_GT(Listen().left, 0.01);
    // A looping source would never end by itself, so silence afterwards shows that destroying the
    // object stopped it.
    DestroyImmediate(looping->gameObject());
    EXPECT_LT(Listen().left, 1e-6);
}

}  // namespace

TEST(AudioNullBackendTest, ClipsTakeTheirLengthAndDelaysWait) {
    World::Get().Reset();
    AudioSystem::Get().Shutdown();
    auto clip = Tone(0.5f);
    EXPECT_NEAR(clip->length(), 0.5f, 1e-4f);
    auto* source = GameObject::Create("Sound")->AddComponent<AudioSource>();
    source->clip = clip;
    source->PlayDelayed(0.2f);
    EXPECT_TRUE(source->isPlaying());  // waiting counts as playing, as callers expect
    // Half of the 0.2 s delay is still left after this step, so the position in the clip stays at
    // 0.
    AudioSystem::Get().Update(0.1f);
    EXPECT_NEAR(source->time(), 0.0f, 1e-6f);
    AudioSystem::Get().Update(0.2f);  // starts
    AudioSystem::Get().Update(0.2f);
    EXPECT_TRUE(source->isPlaying());
    AudioSystem::Get().Update(0.2f);  // past 0.5 s of clip
    EXPECT_FALSE(source->isPlaying());
    World::Get().Reset();
}

TEST(AudioMixerTest, BadMixerFilesAreRefused) {
    // The refused inputs are an array at the root, a child path with no Master entry, and a group
    // with no path.
    EXPECT_FALSE(AudioMixer::FromJson("[]", "a"));
    EXPECT_FALSE(AudioMixer::FromJson(R"({"groups": [{"path": "Master/Music"}]})", "b"));
    EXPECT_FALSE(AudioMixer::FromJson(R"({"groups": [{"volume": 1}]})", "c"));
    auto mixer = AudioMixer::FromJson(kMixer, "d");
    ASSERT_TRUE(mixer);
    // A group is also found by the last part of its path, matched whole: "Master" does not bring
    // in its child Master/Sound, and "ound" finds nothing.
    EXPECT_EQ(mixer->FindMatchingGroups("Sound").size(), 1u);
    EXPECT_EQ(mixer->FindMatchingGroups("Master").size(), 1u);
    EXPECT_TRUE(mixer->FindMatchingGroups("ound").empty());
}
