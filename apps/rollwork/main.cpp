// rollwork: the game. Boots the engine, loads the main scene (whose entry component starts the
// game) or, with --stage, a stage directly, and runs the loop in a window or headless.
#include <CLI/CLI.hpp>

#include <chrono>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "DirectPlay.h"
#include "engine/app/EngineSystems.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/app/MainLoop.h"
#include "engine/app/Runner.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Log.h"
#include "engine/core/UserFolders.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/data/ConfigParsing.h"
#include "StageToolOptions.h"
#include "game/frame/Launch.h"

namespace {

struct Options {
    bool headless = false;
    int frames = -1;
    int stage = 0;
    std::string userDir;
    std::string assetsDir;
    std::string screenshot;
    std::string replay;
    std::string record;
};

// Direct play: the stage's scene is loaded and given an entry component with the stage's id, as a
// stage scene that can be started directly carries one.
bool EnterStageDirectly(int stage) {
    auto* table = engine::AssetStore::Get().Load<engine::TextAsset>("Config/Stage");
    if (!table) {
        engine::Log::Error("rollwork",
                           "the stage table (Config/Stage) could not be read; is --assets right?");
        return false;
    }
    const game::StageConfig* config = nullptr;
    std::vector<game::StageConfig> stages;
    // The table is outside input: a broken one is an error message, never an abort.
    try {
        stages = game::ConfigParsing::ParseStages(table->text);
    } catch (const std::exception& e) {
        engine::Log::ErrorF("rollwork", "the stage table (Config/Stage) is not valid: {}", e.what());
        return false;
    }
    for (const auto& s : stages)
        if (s.id == stage) config = &s;
    if (!config) {
        engine::Log::ErrorF("rollwork", "there is no stage {} in the stage table", stage);
        return false;
    }
    if (!engine::SceneManager::LoadScene(config->scene)) return false;
    engine::GameObject* entry = engine::GameObject::Create("StageLaunch");
    entry->SetActive(false);
    auto* launch = entry->AddComponent<game::Launch>();
    launch->isMainScene = false;
    launch->stageID = stage;
    entry->SetActive(true);
    return true;
}

// A whole number of at least 1, with a message a player can read (the stock check names the whole
// range of a double).
CLI::Validator AtLeastOne() {
    return CLI::Validator(
        [](std::string& value) -> std::string {
            try {
                std::size_t used = 0;
                long long n = std::stoll(value, &used);
                if (used == value.size() && n >= 1 && n <= INT_MAX) return {};
            } catch (const std::exception&) {
            }
            return "must be a whole number from 1 to " + std::to_string(INT_MAX) + ", not '" + value + "'";
        },
        "N>=1");
}

// The recording is written after the run: a path that cannot be written is found before it.
bool CanWriteFile(const std::string& path) {
    std::error_code error;
    std::filesystem::path file(path);
    if (std::filesystem::is_directory(file, error)) return false;
    std::filesystem::path parent = file.parent_path();
    if (parent.empty()) parent = ".";
    return std::filesystem::is_directory(parent, error);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    CLI::App app{"Rollwork: roll a ball of paper, wood or stone through stages of mechanisms."};
    app.add_flag("--headless", options.headless, "Run without a window, on the virtual clock");
    app.add_option("--frames", options.frames, "Stop after this many frames")->check(AtLeastOne());
    app.add_option("--stage", options.stage, "Play this stage directly (its id)")->check(AtLeastOne());
    app.add_option("--user-dir", options.userDir, "Keep settings and saves in this folder");
    app.add_option("--assets", options.assetsDir, "Read the game's assets from this folder")
        ->check(CLI::ExistingDirectory);
    app.add_option("--screenshot", options.screenshot,
                   "Write the last drawn frame (after --frames N, else the first) to this PNG file");
    app.add_option(
           "--replay", options.replay,
           "Play a recorded input file on the stage given with --stage, headless; print the result as JSON")
        ->check(CLI::ExistingFile);
    app.add_option("--record", options.record,
                   "Record your input on the stage given with --stage to this file");
    directplay::StageToolOptions tools;
    directplay::AddStageToolOptions(app, tools);
    CLI11_PARSE(app, argc, argv);
    if ((!options.replay.empty() || !options.record.empty()) && options.stage <= 0) {
        std::fprintf(stderr, "--replay and --record need --stage N\n");
        return 2;
    }
    // A replay plays recorded input: recording it again would write an empty file.
    if (!options.replay.empty() && !options.record.empty()) {
        std::fprintf(stderr, "--replay and --record cannot be used together\n");
        return 2;
    }
    if (!options.record.empty() && !CanWriteFile(options.record)) {
        std::fprintf(stderr, "--record: cannot write '%s' (no such folder, or it is a folder)\n",
                     options.record.c_str());
        return 2;
    }

    if (!options.userDir.empty()) engine::UserFolders::SetUserDir(options.userDir);
    // Without --assets: ./assets when there is one, else the assets of the tree this was built from.
    std::string assets = options.assetsDir;
    if (assets.empty())
        assets = std::filesystem::is_directory("assets") ? "assets" : ROLLWORK_BUILT_ASSETS_DIR;
    engine::AssetStore::Get().SetRoot(assets);
    engine::InstallEngineSystems();

    if (options.stage > 0) {
        if (!EnterStageDirectly(options.stage)) return 1;
    } else if (!engine::SceneManager::LoadScene("Main")) {
        engine::Log::Error("rollwork",
                           "the main scene (Scenes/Main) could not be loaded; is --assets right?");
        return 1;
    }

    engine::RunOptions run;
    run.window = !options.headless && options.replay.empty();
    if (!options.replay.empty()) {
        if (!directplay::StartReplay(options.replay, run.frameSeconds)) return 1;
        run.stopWhen = [] { return directplay::ReplayOver(); };
        if (options.frames < 0) options.frames = 60 * 60 * 10;  // ten minutes of play at most
    }
    if (!options.record.empty() && tools.route.empty()) directplay::StartRecording(options.record);
    if (!directplay::StartStageTools(tools, options.stage, options.record, run, options.frames)) return 1;
    if (run.window && !engine::HasDisplay()) {
        engine::Log::Info("rollwork", "no display found: running headless");
        run.window = false;
    }
    run.frames = options.frames;
    if (!run.window && run.frames < 0) run.frames = options.screenshot.empty() ? 600 : 1;
    if (!options.screenshot.empty()) run.screenshot = options.screenshot;
    run.screenshotDir = engine::UserFolders::DataDir().string();
    int status = engine::RunGame(run);
    if (!directplay::FinishStageTools(tools, options.stage, options.record)) status = 1;
    if (!options.record.empty() && tools.route.empty() && !directplay::SaveRecording()) status = 1;
    if (!options.replay.empty()) {
        std::printf("%s\n", directplay::ResultLine(options.stage).c_str());
        return directplay::StagePassed() && status == 0 ? 0 : 1;
    }
    if (!run.window) engine::Log::InfoF("rollwork", "ran {} frames headless", run.frames);
    return status;
}
