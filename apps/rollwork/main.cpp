// rollwork: the game. Boots the game, starts it at the main scene (whose entry component starts
// the game) or, with --stage, on a stage played directly, and runs the loop in a window or headless.
#include <CLI/CLI.hpp>

#include <chrono>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "DirectPlay.h"
#include "StageToolOptions.h"
#include "apps/rollwork-check/StageChecker.h"
#include "engine/app/AssetFolders.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/app/Runner.h"
#include "engine/core/Log.h"
#include "engine/core/UserFolders.h"
#include "game/data/StageHooks.h"
#include "game/frame/GameBoot.h"
#include "game/play/PlayRandom.h"
#include "game/rating/LeaderboardAddress.h"
#include "game/stage/StageEntry.h"

namespace {

struct Options {
    bool headless = false;
    int frames = -1;
    int fps = -1;
    int stage = 0;
    std::string userDir;
    std::string assetsDir;
    std::string screenshot;
    std::string replay;
    std::string record;
};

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
    // The install's rollwork-check is a link to this program.
    if (argc > 0 && std::filesystem::path(argv[0]).filename() == "rollwork-check")
        return RunStageChecker(argc, argv);
    Options options;
    CLI::App app{"Rollwork: roll a ball of paper, wood or stone through stages of mechanisms."};
    app.add_flag("--headless", options.headless, "Run without a window, on the virtual clock");
    app.add_option("--frames", options.frames, "Stop after this many frames")->check(AtLeastOne());
    app.add_option("--fps", options.fps,
                   "Frames a second in a window (default: the stored setting FrameRate, else the display's "
                   "refresh rate; 0: as fast as it can)")
        ->check(CLI::Range(0, 1000));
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
    std::string leaderboard;
    app.add_option("--leaderboard", leaderboard,
                   "Use the leaderboard server at HOST:PORT for this run (default: the stored address, "
                   "127.0.0.1:6011 out of the box)")
        ->check([](const std::string& value) {
            std::string error;
            return game::LeaderboardAddress::Parse(value, &error) ? std::string() : error;
        });
    directplay::StageToolOptions tools;
    directplay::AddStageToolOptions(app, tools);
    CLI11_PARSE(app, argc, argv);
    if (!leaderboard.empty())
        game::LeaderboardAddress::SetOverride(game::LeaderboardAddress::Parse(leaderboard));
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

    // Without --assets: an installed game's data beside its executable, a build's in its source
    // tree, else the XDG data folders.
    std::string assets = options.assetsDir;
    if (assets.empty()) {
        assets = engine::AssetFolders::Find("rollwork", ROLLWORK_BUILT_ASSETS_DIR).string();
        if (assets.empty()) {
            std::fprintf(stderr, "rollwork: the game's data was not found; looked in:\n");
            for (const auto& dir : engine::AssetFolders::Candidates("rollwork", ROLLWORK_BUILT_ASSETS_DIR))
                std::fprintf(stderr, "  %s\n", dir.c_str());
            std::fprintf(stderr, "give the folder with --assets DIR\n");
            return 1;
        }
    }
    engine::Log::InfoF("rollwork", "game data from {}", assets);
    game::GameBoot::Boot(assets, options.userDir);
    const bool toolRun =
        !options.replay.empty() || !options.record.empty() || !tools.route.empty() || !tools.overview.empty();
    // Recorded and driven runs have nobody to tap through a stage's comics and talks, and must draw
    // the random numbers they were recorded with; a player's plays draw afresh.
    game::StageHooks::skipStory = toolRun;
    if (!toolRun) game::VaryPlaysFromTheSystem();

    bool started = options.stage > 0
                       ? game::GameBoot::StartStage({.stageId = options.stage, .directPlay = true})
                       : game::GameBoot::StartMain();
    if (!started) return 1;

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
    run.framesPerSecond = options.fps;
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
