// A frame with ten looping sounds playing (positional and flat, in the sound group): the audio
// system hands every source's gain, loop and place and the listener's place to the back end.
// "allocs_per_frame" counts heap allocations in a steady frame; it should be 0. Runs on the
// null back end, or on OpenAL's loopback device with --loopback (the OpenAL calls, no mixing).
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench/support/GameBoot.h"
#include "engine/app/MainLoop.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/audio/AudioManager.h"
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

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--loopback") == 0) loopback = true;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
