#include "game/play/IStagePlay.h"

#include <cstdlib>

#include "engine/core/Log.h"

namespace game {

namespace {
IStagePlay& (*g_instance)() = nullptr;
bool (*g_exists)() = nullptr;
}  // namespace

void IStagePlay::Install(IStagePlay& (*instance)(), bool (*exists)()) {
    g_instance = instance;
    g_exists = exists;
}

bool IStagePlay::HasInstance() {
    return g_exists && g_exists();
}

IStagePlay& IStagePlay::inst() {
    if (!g_instance) {
        // Only a program that links the ball without the stage can get here: a build fault.
        engine::Log::Error("IStagePlay", "no stage is linked into this program");
        std::abort();
    }
    return g_instance();
}

}  // namespace game
