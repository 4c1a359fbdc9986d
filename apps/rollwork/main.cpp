// rollwork: the game. Boots the engine, loads the main scene (whose entry component starts the
// game) or, with --stage, a stage directly, and runs the loop in a window or headless.
#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "engine/app/HeadlessRunner.h"
#include "engine/app/MainLoop.h"
#include "engine/core/Log.h"
#include "engine/core/UserFolders.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/frame/Launch.h"

namespace {

struct Options {
    bool headless = false;
    int frames = -1;
    int stage = 0;
    std::string userDir;
    std::string assetsDir;
};

// Until the scene files are read from assets, the main scene is built here: one object with the
// entry component.
void BuildEntryScene(const Options& options) {
    engine::GameObject* entry = engine::GameObject::Create(options.stage > 0 ? "StageLaunch" : "Launch");
    entry->SetActive(false);
    auto* launch = entry->AddComponent<game::Launch>();
    launch->isMainScene = options.stage <= 0;
    launch->stageID = options.stage;
    entry->SetActive(true);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    CLI::App app{"Rollwork: roll a ball of paper, wood or stone through stages of mechanisms."};
    app.add_flag("--headless", options.headless, "Run without a window, on the virtual clock");
    app.add_option("--frames", options.frames, "Stop after this many frames")->check(CLI::PositiveNumber);
    app.add_option("--stage", options.stage, "Play this stage directly (its id)")->check(CLI::PositiveNumber);
    app.add_option("--user-dir", options.userDir, "Keep settings and saves in this folder");
    app.add_option("--assets", options.assetsDir, "Read the game's assets from this folder")
        ->check(CLI::ExistingDirectory);
    CLI11_PARSE(app, argc, argv);

    if (!options.userDir.empty()) engine::UserFolders::SetUserDir(options.userDir);

    BuildEntryScene(options);

    // No window yet: the game runs on the virtual clock, a frame every 1/60 s.
    if (!options.headless) engine::Log::Info("rollwork", "no window support yet: running headless");
    int frames = options.frames > 0 ? options.frames : 300;
    engine::HeadlessRunner runner(1.0f / 60.0f);
    runner.RunFrames(frames);
    engine::Log::InfoF("rollwork", "ran {} frames", frames);
    return 0;
}
