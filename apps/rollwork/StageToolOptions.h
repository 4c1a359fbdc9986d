// The stage tools of the game's command line: --route (with --record, the route driver records a
// replay), --overview FILE (pictures of the stage) and --trace FILE (the ball per fixed step).
// Kept here so that main only adds, starts and finishes them.
#pragma once

#include <string>

namespace CLI {
class App;
}
namespace engine {
struct RunOptions;
}

namespace directplay {

struct StageToolOptions {
    std::string route;
    std::string overview;
    std::string trace;
};

void AddStageToolOptions(CLI::App& app, StageToolOptions& tools);
// Checks the combination and arms the tools before the run; false (with a message) when they
// cannot run. May make the run headless, bound its frames and give it a stop condition.
bool StartStageTools(const StageToolOptions& tools, int stage, const std::string& record,
                     engine::RunOptions& run, int& frames);
// After the run: writes the route's recording, closes the trace. False when one failed.
bool FinishStageTools(const StageToolOptions& tools, int stage, const std::string& record);

}  // namespace directplay
