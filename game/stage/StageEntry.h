// StageEntry: how a stage is entered, the one record handed to the Stage game state. Every way into
// a stage (the start screen, the chapter screen, the settlement's Next and Replay, the menu's
// restart, the command line, the tests) fills one and calls PlayStage.
#pragma once

#include "engine/ui/UIEvent.h"

namespace game {

struct StageEntry {
    int stageId = 0;
    // Played from the chapters: once passed, the settlement offers the next stage.
    bool enableNextStage = false;
    // Played directly: the stage's scene is loaded already (the command line, the entry component
    // of a stage scene). Such a play is never recorded in the archive.
    bool directPlay = false;
};

// Asks the game to play `entry`: the game manager hands it to the Stage state at once (leaving the
// Stage state first when it is the current one). False, with an error line, when no game runs.
bool PlayStage(const StageEntry& entry);

// What PlayStage raises. The screens sit below the game states, so they ask and the game manager,
// which listens, answers.
engine::UIEvent<const StageEntry&>& StageEntryRequested();

}  // namespace game
