// Loading the whole configuration cold: every table and the language file read from assets/Config
// through the asset loader (its cache emptied first), parsed on worker threads and linked, into
// fresh services each time, with frames stepped until the loading routine ends (what the start
// screen waits for). A second benchmark parses the same
// texts on one thread, to show what parsing alone costs.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/app/MainLoop.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/scene/World.h"
#include "game/core/SingletonRegistry.h"
#include "game/data/AssetManager.h"
#include "game/data/ConfigParsing.h"
#include "game/data/GameConfig.h"
#include "game/data/LanguageManager.h"

namespace {

// Has no behaviour of its own: it is there because StartRoutine is given a component to run the
// loading on.
class BenchHost : public engine::Behaviour {
    ENGINE_COMPONENT(BenchHost)
};

const std::string kFolder = std::string(ROLLWORK_ASSETS_DIR) + "/Config";

void BM_LoadAllConfigurationCold(benchmark::State& state) {
    engine::Log::SetEchoLevel(engine::LogLevel::Warning);
    long frames = 0;
    for (auto _ : state) {
        // Taking down the last load and setting up the next one stay off the clock. Routines are
        // cleared first, while the host and the services they were started with still exist; the
        // new host is created only after the world's reset.
        state.PauseTiming();
        engine::RoutineRunner::Clear();
        engine::World::Get().Reset();
        game::SingletonRegistry::DestroyAll();
        auto* host = engine::GameObject::Create("host")->AddComponent<BenchHost>();
        engine::AssetStore::Get().SetRoot(ROLLWORK_ASSETS_DIR);
        engine::AssetStore::Get().Clear();
        game::AssetManager::inst().Init();
        state.ResumeTiming();

        // The clock is running again before GameConfig::inst() is called, so whatever that call
        // does counts as part of the load.
        engine::RoutineHandle loading = engine::StartRoutine(host, game::GameConfig::inst().LoadAsync());
        // The cap of 1,000,000 frames makes a load that never finishes end in an error instead of
        // hanging the benchmark.
        for (int i = 0; i < 1000000 && loading.IsRunning(); ++i) {
            engine::MainLoop::Get().Frame(1.0f / 60.0f);
            ++frames;
        }
        if (loading.IsRunning()) state.SkipWithError("loading did not end");
        benchmark::DoNotOptimize(game::GameConfig::inst().stages.size());
    }
    // The frames of all loads are summed and the counter divides them by the iterations: 36 frames
    // over 3 loads read as 12.
    state.counters["frames_per_load"] =
        benchmark::Counter(double(frames), benchmark::Counter::kAvgIterations);
    // Has to be read before DestroyAll below, while the configuration of the last load is still
    // there.
    state.counters["stages"] = double(game::GameConfig::inst().stages.size());
    engine::RoutineRunner::Clear();
    engine::World::Get().Reset();
    game::SingletonRegistry::DestroyAll();
}
BENCHMARK(BM_LoadAllConfigurationCold)->Unit(benchmark::kMicrosecond);

void BM_ParseAllConfigurationOnOneThread(benchmark::State& state) {
    std::vector<std::string> texts;
    // The order here fixes the indices used below, from texts[0] for Chapter to texts[5] for
    // Language; a name added or moved must be matched there.
    for (const char* name : {"Chapter", "Stage", "Article", "Talk", "Story", "Language"}) {
        std::string text;
        // Reading happens before the timed loop, so disk access is not part of the result.
        engine::ReadTextFile(kFolder + "/" + name + ".json", text);
        texts.push_back(std::move(text));
    }
    std::int64_t bytes = 0;
    for (const auto& t : texts) bytes += std::int64_t(t.size());
    for (auto _ : state) {
        auto chapters = game::ConfigParsing::ToTable(game::ConfigParsing::ParseChapters(texts[0]));
        auto stages = game::ConfigParsing::ToTable(game::ConfigParsing::ParseStages(texts[1]));
        auto articles = game::ConfigParsing::ToTable(game::ConfigParsing::ParseArticles(texts[2]));
        auto talks = game::ConfigParsing::ToTable(game::ConfigParsing::ParseTalks(texts[3]));
        auto stories = game::ConfigParsing::ParseStories(texts[4]);
        // The language text goes straight through the JSON parser, with no typed rows or table
        // built from it; ordered_json keeps the keys in file order.
        auto language = nlohmann::ordered_json::parse(texts[5]);
        benchmark::DoNotOptimize(chapters.size() + stages.size() + articles.size() + talks.size() +
                                 stories.size() + language.size());
    }
    // Every iteration parses all six texts, so the total is their summed size times the
    // iterations, from which the library reports bytes per second.
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_ParseAllConfigurationOnOneThread)->Unit(benchmark::kMicrosecond);

}  // namespace

// Stands outside the unnamed namespace, whose BenchHost is still visible here; the body is empty
// because the type has no fields or handlers to declare.
ENGINE_REGISTER(BenchHost, engine::Behaviour) {}

BENCHMARK_MAIN();
