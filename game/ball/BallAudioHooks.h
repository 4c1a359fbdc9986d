// Lets the game's ear follow the current ball, turned like the stage camera: installs the stage
// hooks that the ball calls when it becomes current and when it is destroyed.
#pragma once

namespace game {

void InstallBallAudioHooks();

}  // namespace game
