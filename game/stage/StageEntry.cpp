/*
 * Holds one shared request event and raises it to enter a stage; the listener count is tested
 * first, so a request nobody would answer returns false.
 */
#include "game/stage/StageEntry.h"

#include "engine/core/Log.h"

namespace game {

engine::UIEvent<const StageEntry&>& StageEntryRequested() {
    static engine::UIEvent<const StageEntry&> requested;
    return requested;
}

bool PlayStage(const StageEntry& entry) {
    auto& requested = StageEntryRequested();
    if (requested.listenerCount() == 0) {
        engine::Log::ErrorF("PlayStage", "cannot play stage {}: the game has not started", entry.stageId);
        return false;
    }
    requested.Invoke(entry);
    return true;
}

}  // namespace game
