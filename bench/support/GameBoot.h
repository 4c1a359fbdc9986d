// Boots the engine and the game's stage services for a benchmark with the game's own boot, the way
// the headless game fixture does for a test, plus the stage camera.
#pragma once

#include "game/camera/CameraManager.h"
#include "game/frame/GameBoot.h"

namespace benchsupport {

inline void BootForStage() {
    game::GameBoot::Reset();
    game::GameBoot::Boot(ROLLWORK_ASSETS_DIR);
    game::GameBoot::StartStageServices();
    game::CameraManager::inst().Init();
}

}  // namespace benchsupport
