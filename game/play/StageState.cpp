/*
 * Maps a state's number to fixed text; the table must keep the enum's order.
 */
#include "game/play/StageState.h"

namespace game {

const char* StageStateName(StageState state) {
    static const char* names[] = {"None", "Enter", "Loaded", "Playing", "Failure", "Reset", "Passed", "Exit"};
    int i = static_cast<int>(state);
    return i >= 0 && i < 8 ? names[i] : "?";
}

}  // namespace game
