/*
 * Brings the engine up, starts the game in one of two ways and clears it all away again. Boot
 * comes first, because the starts load from the asset folder it sets. StartMain only loads a
 * scene; StartStage looks the scene up in the stage table, loads it and adds a Launch component
 * that carries the stage id. Reset empties the shared engine and game services, so another run can
 * begin in the same process.
 */
#include "game/frame/GameBoot.h"

#include <exception>

#include "engine/anim/TweenManager.h"
#include "engine/app/EngineSystems.h"
#include "engine/app/MainLoop.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/UserFolders.h"
#include "engine/input/Input.h"
#include "engine/physics/LayerSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "game/core/SingletonRegistry.h"
#include "game/data/AssetManager.h"
#include "game/data/ConfigParsing.h"
#include "game/frame/Launch.h"
#include "game/stage/StageEntry.h"
#include "game/timing/TimerManager.h"

namespace game {

void GameBoot::Boot(const std::string& assetsDir, const std::string& userDir) {
    if (!userDir.empty()) engine::UserFolders::SetUserDir(userDir);
    engine::AssetStore::Get().SetRoot(assetsDir);
    engine::InstallEngineSystems();
}

void GameBoot::StartStageServices() {
    AssetManager::inst().Init();
    TimerManager::inst().Init();
}

bool GameBoot::StartMain() {
    if (engine::SceneManager::LoadScene("Main")) return true;
    engine::Log::Error("GameBoot",
                       "the main scene (Scenes/Main) could not be loaded; is the assets folder right?");
    return false;
}

bool GameBoot::StartStage(const StageEntry& entry) {
    // Only the scene's name is needed before the loop runs; the Stage state reads the whole table.
    auto* table = engine::AssetStore::Get().Load<engine::TextAsset>("Config/Stage");
    if (!table) {
        engine::Log::Error("GameBoot",
                           "the stage table (Config/Stage) could not be read; is the assets folder right?");
        return false;
    }
    std::string scene;
    // A flag of its own, since an empty scene name could not be told from a missing stage. The
    // loop runs on after a match, so of two rows with the same id the later one counts.
    bool found = false;
    // The table is outside input: a broken one is an error message, never an abort.
    try {
        for (const StageConfig& stage : ConfigParsing::ParseStages(table->text))
            if (stage.id == entry.stageId) {
                scene = stage.scene;
                found = true;
            }
    } catch (const std::exception& e) {
        engine::Log::ErrorF("GameBoot", "the stage table (Config/Stage) is not valid: {}", e.what());
        return false;
    }
    if (!found) {
        engine::Log::ErrorF("GameBoot", "there is no stage {} in the stage table", entry.stageId);
        return false;
    }
    if (!engine::SceneManager::LoadScene(scene)) return false;
    // Made only after the load succeeded, so a failed load leaves no stray host behind.
    engine::GameObject* host = engine::GameObject::Create("StageLaunch");
    // Inactive while the two fields are filled in, so Launch has the stage id before its object
    // becomes active.
    host->SetActive(false);
    auto* launch = host->AddComponent<Launch>();
    launch->isMainScene = false;
    launch->stageID = entry.stageId;
    host->SetActive(true);
    return true;
}

void GameBoot::Reset() {
    // Routines and tweens go first, so none is left working on objects the world reset removes.
    engine::RoutineRunner::Clear();
    engine::TweenManager::Get().Clear();
    engine::World::Get().Reset();
    engine::PhysicsWorld::Get().Reset();
    engine::LayerSettings::Get().CollideAll();
    // This takes the GameManager down as well, and its destructor removes its request listeners.
    SingletonRegistry::DestroyAll();
    Launch::mainLaunch.Reset();
    engine::MainLoop::Get().ClearHooks();
    engine::MainLoop::Get().ResetTime();
    engine::MainThreadQueue::Clear();
    engine::Input::Reset();
    engine::AssetStore::Get().Clear();
}

}  // namespace game
