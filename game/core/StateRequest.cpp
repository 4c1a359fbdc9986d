/*
 * Passes state requests by name through one shared event, created on first use, so the requester
 * needs no link to the listener.
 */
#include "game/core/StateRequest.h"

#include "engine/core/Log.h"

namespace game {

engine::UIEvent<const std::string&>& StateRequested() {
    static engine::UIEvent<const std::string&> requested;
    return requested;
}

bool RequestState(const std::string& name) {
    auto& requested = StateRequested();
    if (requested.listenerCount() == 0) {
        engine::Log::ErrorF("RequestState", "cannot switch to {}: the game has not started", name);
        return false;
    }
    requested.Invoke(name);
    return true;
}

}  // namespace game
