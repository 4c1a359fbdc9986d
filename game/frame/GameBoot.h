// GameBoot: the one boot of the game, shared by the program, the benchmarks and the test fixtures,
// so that they all start the engine and the game's services the same way.
#pragma once

#include <string>

#include "game/stage/StageEntry.h"

namespace game {

struct GameBoot {
    // Keeps the user's settings and saves in `userDir` (when one is given), reads the assets from
    // `assetsDir` and plugs the engine's systems into the main loop (once).
    static void Boot(const std::string& assetsDir, const std::string& userDir = {});
    // The services that stage play needs when it runs without the game manager (a test or a
    // benchmark driving the stage manager itself): the asset manager and the timers.
    static void StartStageServices();
    // The program's two starts, once booted. StartMain loads the main scene, whose entry component
    // starts the game at the start screen. StartStage plays `entry` directly: it loads the stage's
    // scene (named in the stage table) and gives it the entry component that a directly playable
    // stage scene carries, which hands `entry` to the Stage state once the loop runs. Both answer
    // false, with an error line, when there is nothing to load.
    static bool StartMain();
    static bool StartStage(const StageEntry& entry);
    // Everything the engine and the game hold goes back to nothing: routines, tweens, the scene
    // world, the physics world and its layers, every game singleton (in reverse order of creation),
    // the entry component, the loop's hooks and clocks, queued main-thread work, input and the
    // asset store. Tests and benchmarks do this between runs; the program never needs it.
    static void Reset();
};

}  // namespace game
