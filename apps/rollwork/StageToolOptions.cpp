/*
 * Adds the stage tools to the command line, turns the chosen ones into run settings, and reports
 * after the run whether they succeeded. AddStageToolOptions has to run after --replay is added to
 * the same app, or the exclusions against it are skipped. StartStageTools belongs between parsing
 * and the run, and FinishStageTools after the run, given the same options.
 */
#include "StageToolOptions.h"

#include <CLI/CLI.hpp>

#include <cstdio>

#include "DirectPlay.h"
#include "Overview.h"
#include "RouteDriver.h"
#include "Trace.h"
#include "engine/app/Runner.h"

namespace directplay {

namespace {
constexpr int kTenMinutes = 60 * 60 * 10;  // frames at 60 a second: the longest a tool runs
}

// CLI11 writes the parsed values through references, so tools must outlive the parsing.
void AddStageToolOptions(CLI::App& app, StageToolOptions& tools) {
    CLI::Option* route =
        app.add_option(
               "--route", tools.route,
               "Drive the ball of --stage N along this route file, headless; with --record FILE, save "
               "what it pressed as a replay")
            ->check(CLI::ExistingFile);
    CLI::Option* overview = app.add_option(
        "--overview", tools.overview,
        "Draw the stage given with --stage from above to this PNG, and its camera's first view "
        "to the same name with -camera");
    // Each drives the run its own way: one of them at a time (a replay is played with --replay).
    route->excludes(overview);
    // Null when the app has no such option, and then there is nothing to exclude.
    if (CLI::Option* replay = app.get_option_no_throw("--replay")) {
        route->excludes(replay);
        overview->excludes(replay);
    }
    app.add_option("--trace", tools.trace,
                   "Write the time, the ball's position and velocity, the stage state and the part to this "
                   "file, one JSON line per fixed step");
}

bool StartStageTools(const StageToolOptions& tools, int stage, const std::string& record,
                     engine::RunOptions& run, int& frames) {
    if ((!tools.route.empty() || !tools.overview.empty()) && stage <= 0) {
        std::fprintf(stderr, "--route and --overview need --stage N\n");
        return false;
    }
    if (!tools.trace.empty() && !StartTrace(tools.trace)) return false;
    if (!tools.route.empty()) {
        if (!StartRoute(tools.route, stage)) return false;
        run.window = false;
        run.stopWhen = [] { return RouteOver(); };
        // A negative count means the caller set no limit; this bound stops a drive that never
        // passes after 36,000 frames. A limit that was given is kept.
        if (frames < 0) frames = kTenMinutes;
        if (record.empty()) std::fprintf(stderr, "--route without --record: the drive is not saved\n");
    }
    if (!tools.overview.empty()) {
        StartOverview(tools.overview);
        run.window = false;
        run.screenshot = tools.overview;
        run.stopWhen = [] { return OverviewOver(); };
        // Only the frames a picture is taken of need drawing.
        run.drawFrameWhen = [] { return OverviewDrawsThisFrame(); };
        // Ten seconds at 60 frames a second for the stage to load and start.
        if (frames < 0) frames = 600;
    }
    return true;
}

bool FinishStageTools(const StageToolOptions& tools, int stage, const std::string& record) {
    bool ok = true;
    if (!tools.trace.empty()) StopTrace();
    if (!tools.route.empty()) {
        std::printf("%s\n", ResultLine(stage).c_str());
        // A failure is noted without returning, so the later checks still run and report. An
        // unsaved recording and an unpassed stage each make the result false.
        if (!record.empty() && !SaveRouteRecording(record)) ok = false;
        if (!StagePassed()) ok = false;
    }
    if (!tools.overview.empty() && !OverviewOver()) {
        std::fprintf(stderr, "the stage never started: no overview\n");
        ok = false;
    }
    return ok;
}

}  // namespace directplay
