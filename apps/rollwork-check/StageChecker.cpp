// The stage checker's command line: reads scene and template files (or every asset of an assets
// folder) and prints each problem as "<file>: <JSON path>: <what>". Exit status 0 when clean, 1
// when a problem was found, 2 for a bad command line. The program rollwork-check runs it, and so
// does rollwork when started under that name (the install's rollwork-check is a link to rollwork:
// one copy of the engine and the game instead of two).
#include "apps/rollwork-check/StageChecker.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "apps/tools/StageCheck.h"
#include "engine/app/EngineSystems.h"
#include "engine/core/Log.h"

int RunStageChecker(int argc, char** argv) {
    std::string assets = "assets";
    std::vector<std::string> files;
    CLI::App app{
        "Checks Rollwork stage, scene and template files; without FILEs, everything under --assets."};
    app.add_option("--assets", assets, "The assets folder that template paths are relative to")
        ->check(CLI::ExistingDirectory);
    app.add_option("files", files, "Files to check (under the assets folder)")->check(CLI::ExistingFile);
    CLI11_PARSE(app, argc, argv);

    // What the loader says is gathered and printed below as problems, not echoed as it happens.
    engine::Log::SetEchoLevel(engine::LogLevel::Error);
    engine::InstallEngineSystems();
    std::filesystem::path root = std::filesystem::absolute(assets).lexically_normal();
    std::vector<stagetools::CheckProblem> problems;
    if (files.empty()) {
        problems = stagetools::CheckAssets(root);
    } else {
        for (const std::string& f : files) {
            auto found = stagetools::CheckFile(root, std::filesystem::absolute(f).lexically_normal());
            problems.insert(problems.end(), found.begin(), found.end());
        }
    }
    // Files are shown relative to the working folder when they are below it.
    std::string here = std::filesystem::current_path().string() + "/";
    for (auto& p : problems) {
        if (p.file.rfind(here, 0) == 0) p.file.erase(0, here.size());
        std::printf("%s\n", p.Line().c_str());
    }
    if (problems.empty())
        std::fprintf(stderr, "rollwork-check: no problems\n");
    else
        std::fprintf(stderr, "rollwork-check: %zu problem(s)\n", problems.size());
    return problems.empty() ? 0 : 1;
}
