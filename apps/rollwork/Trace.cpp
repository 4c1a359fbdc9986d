/*
 * Writes the stage's state to a file while the game runs, one JSON line for each fixed step.
 * StartTrace opens the file and hooks WriteStep into the main loop; WriteStep reads the stage
 * manager afresh on each call, and StopTrace takes the hook out and closes the file. The file,
 * step count and hook id are globals shared by the three.
 */
#include "Trace.h"

#include <fmt/format.h>

#include <cstdio>

#include "engine/app/MainLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/ball/BallEntity.h"
#include "game/stage/PartEntity.h"
#include "game/stage/PartManager.h"
#include "game/stage/StageManager.h"

namespace directplay {

namespace {

std::FILE* g_file = nullptr;
long g_step = 0;
int g_hook = 0;

// The value is the index, so the names must keep the order of game::StageState. A value outside 0
// to 7 reads as "None".
const char* StateName(game::StageState s) {
    static const char* const names[] = {"None",    "Enter", "Loaded", "Playing",
                                        "Failure", "Reset", "Passed", "Exit"};
    int i = static_cast<int>(s);
    return i >= 0 && i < 8 ? names[i] : "None";
}

// The current part at index 2 gives 3; 0 means no part manager, or a current part not in its list.
int PartNumber(game::StageManager& stage) {
    game::PartManager* parts = stage.partManager();
    if (!parts) return 0;
    for (std::size_t i = 0; i < parts->parts().size(); ++i)
        if (parts->parts()[i].get() == stage.currentPart()) return static_cast<int>(i) + 1;
    return 0;
}

void WriteStep() {
    if (!g_file) return;
    game::StageManager& stage = game::StageManager::inst();
    // These hold finished JSON, null or an array, so the format below puts no quotes round them.
    std::string ball = "null", velocity = "null";
    if (game::BallEntity* b = stage.currentBall()) {
        glm::vec3 p = b->transform()->position();
        glm::vec3 v = b->GetVelocity();
        ball = fmt::format("[{:.4f}, {:.4f}, {:.4f}]", p.x, p.y, p.z);
        velocity = fmt::format("[{:.4f}, {:.4f}, {:.4f}]", v.x, v.y, v.z);
    }
    std::string line = fmt::format(
        R"({{"step": {}, "t": {:.3f}, "state": "{}", "part": {}, "prepareFailure": {}, "ball": {}, "velocity": {}}})"
        "\n",
        g_step++, engine::Time::fixedTime, StateName(stage.state()), PartNumber(stage),
        stage.prepareFailure ? "true" : "false", ball, velocity);
    std::fputs(line.c_str(), g_file);
}

}  // namespace

bool StartTrace(const std::string& path) {
    g_file = std::fopen(path.c_str(), "w");
    if (!g_file) {
        engine::Log::ErrorF("trace", "{}: cannot be written", path);
        return false;
    }
    // Added after the engine's own fixed-step hooks, so it runs after the physics step.
    g_hook = engine::MainLoop::Get().AddHook(engine::LoopPhase::FixedStep, "trace", [] { WriteStep(); });
    return true;
}

void StopTrace() {
    // The hook goes before the file it writes to is closed. Both handles are then cleared, so a
    // second call does nothing.
    if (g_hook) engine::MainLoop::Get().RemoveHook(g_hook);
    g_hook = 0;
    if (g_file) std::fclose(g_file);
    g_file = nullptr;
}

}  // namespace directplay
