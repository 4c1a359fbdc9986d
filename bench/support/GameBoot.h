// Boots the engine and the game's stage services for a benchmark, the way the headless game
// fixture does for a test: a clean world, the loop's engine systems, and the services a stage needs.
#pragma once

#include "engine/app/EngineSystems.h"
#include "engine/app/MainLoop.h"
#include "engine/assets/AssetStore.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/World.h"
#include "game/camera/CameraManager.h"
#include "game/data/AssetManager.h"
#include "game/core/SingletonRegistry.h"
#include "game/timing/TimerManager.h"

namespace benchsupport {

inline void BootForStage() {
    engine::World::Get().Reset();
    engine::PhysicsWorld::Get().Reset();
    game::SingletonRegistry::DestroyAll();
    engine::MainLoop::Get().ClearHooks();
    engine::MainLoop::Get().ResetTime();
    engine::AssetStore::Get().SetRoot(ROLLWORK_ASSETS_DIR);
    engine::InstallEngineSystems();
    game::AssetManager::inst().Init();
    game::TimerManager::inst().Init();
    game::CameraManager::inst().Init();
}

}  // namespace benchsupport
