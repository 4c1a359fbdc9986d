// The one way the screens start a stage (chapter screen, settlement, in-game menu): it checks that
// the stage can be played at all, tells the player when it cannot, and goes through the `Empty`
// state when a stage is playing already (a switch to the current state is ignored); a stage that
// can be played is entered through the game's one typed entry, PlayStage.
#pragma once

namespace game {

// The stage has a record and its scene exists.
bool IsStagePlayable(int stageId);
// Leaves nothing to the caller but closing its own screen: with a stage that cannot be played it
// shows why in a message box and, when called from a stage, goes back to the chapter screen.
// Answers whether the stage is being entered. The stage manager must have left any stage before.
bool EnterStage(int stageId, bool enableNextStage);
// Tells the player that the stage cannot be played (its scene is not there yet).
void ShowStageNotPlayable(int stageId);

}  // namespace game
