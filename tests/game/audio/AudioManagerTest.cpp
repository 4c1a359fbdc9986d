// The audio service on the real engine: admission by name, counting and release, the destroyed-
// source fault, stopping, the stored switches and volumes, the fading mute, and the mixer heard
// through the loopback device.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/app/MainLoop.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/StoredSettings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/audio/AudioConfig.h"
#include "game/audio/AudioManager.h"
#include "game/core/SingletonRegistry.h"
#include "game/data/StageHooks.h"
#include "game/frame/GameBoot.h"
#include "game/timing/TimerManager.h"
#include "tests/support/GameFixture.h"

using namespace game;

namespace {

class AudioManagerTest : public testsupport::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        Start();
        // No entry component here: the test drives the frame timers itself.
        engine::MainLoop::Get().AddHook(engine::LoopPhase::AfterUpdate, "game timers",
                                        [] { TimerManager::inst().Update(); });
    }
    static void Start() {
        GameBoot::StartStageServices();
        AudioManager::inst().Init();
    }
    AudioManager& audio() { return AudioManager::inst(); }
    engine::AudioSource* Save() {
        return audio().PlayEffectMusicAtPosition("SaveSound", {0, 0, 0}, false, 0.5f, 3);
    }
};

TEST_F(AudioManagerTest, AdmissionByIntervalCountAndCap) {
    ASSERT_TRUE(Save());
    EXPECT_FALSE(Save());  // within 0.5 s
    RunSeconds(0.6f);
    EXPECT_TRUE(Save());
    RunSeconds(0.6f);
    // The first (0.85 s long) has ended and been released; the second plays on.
    EXPECT_EQ(audio().PlayingCount("SaveSound"), 1u);
    // Looping sounds stay counted: three of a name at most, whatever the caller's count.
    int started = 0;
    for (int i = 0; i < 6; ++i) {
        RunSeconds(0.6f);
        if (audio().PlayEffectMusicAtPosition("WindSound", {0, 0, 0}, true, 0.5f, 10)) ++started;
    }
    EXPECT_EQ(started, 3);
    EXPECT_EQ(audio().PlayingCount("WindSound"), 3u);

    // Fill the cap of 10 with looping sounds of other names.
    const char* names[] = {"rotate",        "RotateMetal", "OpenDoor",  "Capture",    "PushingButton",
                           "ClosingButton", "Ready",       "failSound", "Settlement", "Misc_Lightning"};
    for (const char* name : names) audio().PlayEffectMusic(name, true, 0.0f, 3);
    EXPECT_GE(audio().currentSoundCount, 10);
    int before = audio().currentSoundCount;
    RunSeconds(0.6f);
    EXPECT_FALSE(audio().PlayEffectMusic("rotate", true, 0.0f, 3));  // a known name: refused at the cap
    // A name never heard before is always admitted, even at the cap.
    EXPECT_TRUE(audio().PlayEffectMusic("ButtonSound", false, 0.0f, 3));
    EXPECT_EQ(audio().currentSoundCount, before + 1);
    // A missing clip plays nothing.
    EXPECT_FALSE(audio().PlayEffectMusic("NoSuchClip", false, 0.0f, 3));
}

TEST_F(AudioManagerTest, SourcesDestroyedWithTheirObjectAreUncounted) {
    engine::GameObject* machine = engine::GameObject::Create("Machine");
    auto clip = audio().GetAudioClip("rotate", false);
    ASSERT_TRUE(clip);
    // Ten looping sounds on a stage object; the map dies and takes them along.
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(audio().PlaySound(clip, machine->transform(), true, 0.0f)) << i;
        RunSeconds(0.6f);
        if (i == 2) clip = audio().GetAudioClip("RotateMetal", false);
        if (i == 5) clip = audio().GetAudioClip("OpenDoor", false);
        if (i == 8) clip = audio().GetAudioClip("Capture", false);
    }
    EXPECT_EQ(audio().currentSoundCount, 10);
    engine::Destroy(machine);
    RunFrames(1);
    EXPECT_EQ(audio().currentSoundCount, 0);
    EXPECT_EQ(audio().PlayingCount("rotate"), 0u);
    RunSeconds(0.6f);
    EXPECT_TRUE(audio().PlayEffectMusic("rotate", false, 0.5f, 3));
}

TEST_F(AudioManagerTest, StopSoundAndDelayedSounds) {
    engine::AudioSource* wind = audio().PlayEffectMusic("WindSound", true, 0.5f, 3);
    ASSERT_TRUE(wind);
    RunSeconds(5.0f);
    EXPECT_EQ(audio().currentSoundCount, 1);  // looping: counted until stopped
    EXPECT_TRUE(audio().StopSound(wind));
    EXPECT_EQ(audio().currentSoundCount, 0);

    // A source the service did not start: stopped, left in place, and false.
    auto* foreign = engine::GameObject::Create("Foreign")->AddComponent<engine::AudioSource>();
    foreign->clip = audio().GetAudioClip("rotate", false);
    foreign->loop = true;
    foreign->Play();
    EXPECT_FALSE(audio().StopSound(foreign));
    EXPECT_FALSE(foreign->isPlaying());

    // AddSound: prepared, neither admitted nor counted nor started.
    engine::GameObject* holder = engine::GameObject::Create("Holder");
    auto clip = audio().GetAudioClip("rotate", false);
    engine::AudioSource* added = audio().AddSound(clip, holder->transform(), true);
    ASSERT_TRUE(added);
    EXPECT_FALSE(added->isPlaying());
    EXPECT_EQ(audio().currentSoundCount, 0);

    // A delayed one-shot is counted at once and released after its delay and its length.
    engine::AudioSource* later =
        audio().PlaySound(audio().GetAudioClip("SaveSound", false), holder->transform(), false, 1.0f);
    ASSERT_TRUE(later);
    EXPECT_EQ(audio().currentSoundCount, 1);
    RunSeconds(0.5f);
    EXPECT_LT(later->time(), 1e-3f);
    RunSeconds(1.0f + audio().GetAudioClip("SaveSound", false)->length());
    EXPECT_EQ(audio().currentSoundCount, 0);
}

TEST_F(AudioManagerTest, SwitchesDecideVolumesAtStartAndMuteFades) {
    // As after a restart: volumes were stored, the switches decide.
    engine::StoredSettings::SetFloat(AudioConfig::AUDIO_BACKGROUND_VOLUM_KEY, 0.4f);
    engine::StoredSettings::SetFloat(AudioConfig::AUDIO_EFFECT_VOLUM_KEY, 0.3f);
    engine::StoredSettings::SetInt(AudioConfig::AUDIO_MUSIC_ENABLED_PREF_KEY, 1);
    engine::StoredSettings::SetInt(AudioConfig::AUDIO_EFFECT_ENABLED_PREF_KEY, 0);
    SingletonRegistry::DestroyAll();
    Start();
    EXPECT_FLOAT_EQ(audio().backgroundVolum(), 1.0f);
    EXPECT_FLOAT_EQ(audio().effectVolum(), 0.0f);
    RunSeconds(1.0f);
    EXPECT_TRUE(audio().sound()->muted());

    // Music off: the group fades over 0.5 s × its volume, then counts as muted.
    audio().music()->volume(0.8f);
    audio().audioMusciEnabled(false);
    EXPECT_FLOAT_EQ(engine::StoredSettings::GetFloat(AudioConfig::AUDIO_BACKGROUND_VOLUM_KEY, -1.0f), 0.0f);
    EXPECT_EQ(engine::StoredSettings::GetInt(AudioConfig::AUDIO_MUSIC_ENABLED_PREF_KEY, -1), 0);
    RunSeconds(0.2f);
    float decibels = 0.0f;
    audio().music()->master->GetFloat("MusicVolume", decibels);
    EXPECT_GT(decibels, -80.0f);
    EXPECT_LT(decibels, -16.0f);  // below 0.8's level: fading
    EXPECT_FALSE(audio().music()->muted());
    RunSeconds(0.3f);
    EXPECT_TRUE(audio().music()->muted());
    audio().music()->master->GetFloat("MusicVolume", decibels);
    EXPECT_FLOAT_EQ(decibels, -80.0f);

    // On again: volume 1, the group audible at 0 dB.
    audio().audioMusciEnabled(true);
    EXPECT_FALSE(audio().music()->muted());
    EXPECT_FLOAT_EQ(audio().music()->volume(), 1.0f);
    audio().music()->master->GetFloat("MusicVolume", decibels);
    EXPECT_FLOAT_EQ(decibels, 0.0f);
}

TEST_F(AudioManagerTest, HooksPlayAndMute) {
    ASSERT_TRUE(StageHooks::playEffectAtPosition);
    StageHooks::playEffectAtPosition("SaveSound", {1, 2, 3}, false, 0.5f, 3);
    EXPECT_EQ(audio().PlayingCount("SaveSound"), 1u);
    engine::GameObject* machine = engine::GameObject::Create("Machine");
    auto* hum = engine::GameObject::Create("Hum", machine->transform())->AddComponent<engine::AudioSource>();
    StageHooks::muteAudioSources(machine, true);
    EXPECT_TRUE(hum->mute);
    StageHooks::muteAudioSources(machine, false);
    EXPECT_FALSE(hum->mute);

    audio().PlayBackgroundMusic("MenuLoop", true);
    ASSERT_TRUE(audio().currentBackgroundMusic());
    EXPECT_TRUE(audio().currentBackgroundMusic()->isPlaying());
    StageHooks::stopBackgroundMusic();
    EXPECT_FALSE(audio().currentBackgroundMusic()->isPlaying());
}

// Heard through the loopback device: the sound group at -80 dB is silent, back at 0 dB unchanged.
TEST_F(AudioManagerTest, SoundGroupLevelsAreHeard) {
    if (!engine::AudioSystem::Get().Init(engine::AudioBackend::Loopback, 22050))
        GTEST_SKIP() << "no loopback device";
    auto rms = [] {
        engine::AudioSystem::Get().Update(0.0f);
        engine::AudioSystem::Get().RenderSamples(2048);
        auto samples = engine::AudioSystem::Get().RenderSamples(4096);
        double sum = 0;
        for (float s : samples) sum += s * s;
        return std::sqrt(sum / samples.size());
    };
    ASSERT_TRUE(audio().PlayEffectMusic("WindSound", true, 0.0f, 3));
    double full = rms();
    EXPECT_GT(full, 1e-3);
    audio().sound()->master->SetFloat("SoundVolume", -80.0f);
    EXPECT_LT(rms(), 1e-6);
    audio().sound()->master->SetFloat("SoundVolume", 0.0f);
    EXPECT_GT(rms(), 1e-3);  // audible again (exact levels: the engine's mixer tests)
    engine::AudioSystem::Get().Shutdown();
}

}  // namespace
