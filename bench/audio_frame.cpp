// A frame with ten looping sounds playing (positional and flat, in the sound group): the audio
// system hands every source's gain, loop and place and the listener's place to the back end.
// BM_AudioStageFrameTenSounds plays the same ten sounds over a frame of play on the first stage,
// the ball rolling round on its sounding floor (its rolling sound asked for every step, its
// listener following it). "allocs_per_frame" counts heap allocations in a steady frame; it
// should be 0. Runs on the null back end, or on OpenAL's loopback device with --loopback (the
// OpenAL calls, no mixing).
#include <benchmark/benchmark.h>

#include <cstring>

#include <cmath>

#include "bench/support/FirstStagePlay.h"
#include "bench/support/GameBoot.h"
#include "engine/app/MainLoop.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "game/audio/AudioManager.h"
#include "game/ball/BallEntity.h"
#include "game/data/StageConfig.h"
#include "game/stage/StageManager.h"
#include "game/timing/TimerManager.h"
#include "tests/support/AllocationCounter.h"

namespace {

bool loopback = false;
constexpr float kFrame = 0.02f;

void BM_AudioFrameTenSounds(benchmark::State& state) {
    benchsupport::BootForStage();
    if (loopback) engine::AudioSystem::Get().Init(engine::AudioBackend::Loopback, 44100);
    game::AudioManager& audio = game::AudioManager::inst();
    audio.Init();
    engine::GameObject* machine = engine::GameObject::Create("Machine");
    const char* placed[] = {"WindSound", "rotate", "RotateMetal", "OpenDoor", "Capture"};
    const char* carried[] = {"Roll_Wood_Metal", "Roll_Wood_Wood", "Roll_Wood_Stone", "Roll_Wood_Paper",
                             "Roll_Stone_Metal"};
    int playing = 0;
    for (int i = 0; i < 5; ++i) {
        if (audio.PlayEffectMusicAtPosition(placed[i], {1.0f * i, 0.0f, 2.0f}, true, 0.0f, 3)) ++playing;
        if (audio.PlaySound(audio.GetAudioClip(carried[i], false), machine->transform(), true, 0.0f))
            ++playing;
    }
    state.counters["sounds"] = playing;
    for (int i = 0; i < 60; ++i) engine::MainLoop::Get().Frame(kFrame);  // warm up
    long allocations = 0, frames = 0;
    for (auto _ : state) {
        machine->transform()->SetPosition({0.01f * static_cast<float>(frames % 100), 0.0f, 0.0f});
        long before = testsupport::AllocationCount();
        engine::MainLoop::Get().Frame(kFrame);
        allocations += testsupport::AllocationCount() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / frames : 0.0;
    engine::AudioSystem::Get().Shutdown();
}
BENCHMARK(BM_AudioFrameTenSounds)->Unit(benchmark::kMicrosecond);

// Forwards the frame, late and fixed calls to the timers, as the entry component does.
class AudioBenchDriver : public engine::Behaviour {
    ENGINE_COMPONENT(AudioBenchDriver)
public:
    void Update() override { game::TimerManager::inst().Update(); }
    void LateUpdate() override { game::TimerManager::inst().LateUpdate(); }
    void FixedUpdate() override { game::TimerManager::inst().FixedUpdate(); }
};
ENGINE_REGISTER(AudioBenchDriver, engine::Behaviour) {
    type.ExecutionOrder(-1000);
}

bool EnterFirstStage() {
    benchsupport::BootForStage();
    if (loopback) engine::AudioSystem::Get().Init(engine::AudioBackend::Loopback, 44100);
    game::AudioManager::inst().Init();
    for (int i = 0; i < 3; ++i) engine::MainLoop::Get().Frame(kFrame);
    engine::GameObject* host = engine::GameObject::Create("AudioBenchDriver");
    engine::DontDestroyOnLoad(host);
    return benchsupport::EnterFirstStageAndPlay(host->AddComponent<AudioBenchDriver>());
}

// state.range(0) looping sounds: 10 fill the cap, so the ball's rolling sound is asked for and
// refused every step; with 9 it plays, and each time its one-shot clip ends a new source is made.
void BM_AudioStageFrameTenSounds(benchmark::State& state) {
    const int loops = static_cast<int>(state.range(0));
    if (!EnterFirstStage()) {
        state.SkipWithError("the stage did not start");
        return;
    }
    game::AudioManager& audio = game::AudioManager::inst();
    engine::GameObject* machine = engine::GameObject::Create("Machine");
    const char* placed[] = {"WindSound", "rotate", "RotateMetal", "OpenDoor", "Capture"};
    // None the stage plays itself (its start point's "SaveSound" would refuse a second within 0.5 s).
    const char* carried[] = {"Misc_Lightning", "PushingButton", "ClosingButton", "Settlement", "ButtonSound"};
    int playing = 0;
    for (int i = 0; i < 5; ++i) {
        if (playing < loops &&
            audio.PlayEffectMusicAtPosition(placed[i], {1.0f * i, 0.0f, 2.0f}, true, 0.0f, 3))
            ++playing;
        if (playing < loops &&
            audio.PlaySound(audio.GetAudioClip(carried[i], false), machine->transform(), true, 0.0f))
            ++playing;
    }
    if (playing != loops) {
        state.SkipWithError("not all the looping sounds started");
        return;
    }
    int frame = 0;
    for (int i = 0; i < 200; ++i) {  // warm up the lists and caches, and get the ball rolling
        benchsupport::SteerInCircles(frame++);
        engine::MainLoop::Get().Frame(kFrame);
    }
    long allocations = 0, frames = 0;
    for (auto _ : state) {
        benchsupport::SteerInCircles(frame++);
        long before = testsupport::AllocationCount();
        engine::MainLoop::Get().Frame(kFrame);
        allocations += testsupport::AllocationCount() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / frames : 0.0;
    state.counters["sounds"] = audio.currentSoundCount;
    engine::AudioSystem::Get().Shutdown();
}
BENCHMARK(BM_AudioStageFrameTenSounds)->Arg(10)->Arg(9)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--loopback") == 0) loopback = true;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
