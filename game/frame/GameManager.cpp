/*
 * Starts the game's services and then passes requests on to the state machine. Start must run
 * first: it restores the stored settings and the player's identity, initialises the services,
 * builds the four states and listens for stage and state requests. Before that, EnterStage and
 * SwitchState log an error and do nothing. Routines run on the Launch component given to Start,
 * and the three frame methods drive the timers, not the state machine.
 */
#include "game/frame/GameManager.h"

#include "engine/core/Log.h"
#include "engine/core/StoredSettings.h"
#include "game/audio/AudioManager.h"
#include "game/ball/BallAudioHooks.h"
#include "game/camera/CameraManager.h"
#include "game/core/EventManager.h"
#include "game/core/StateRequest.h"
#include "game/data/AssetManager.h"
#include "game/data/GameArchive.h"
#include "game/data/GameConfig.h"
#include "game/effects/QualityController.h"
#include "game/frame/Launch.h"
#include "game/frame/State_Empty.h"
#include "game/frame/State_Init.h"
#include "game/frame/State_Main.h"
#include "game/frame/State_Stage.h"
#include "game/rating/PlayerIdentity.h"
#include "game/stage/StageEntry.h"
#include "game/timing/TimerManager.h"
#include "game/ui/UIManager.h"

namespace game {

void GameManager::Start(Launch* launch) {
    _launch = launch;

    QualityController::inst().SetQuality(engine::StoredSettings::GetInt("_Quality_Num", 1));
    // The line above has already created the controller, whose constructor stores an index when
    // none was stored. So this read can give the current screen's place in the list even on a
    // first run: 0 with the list built for phones, which begins with the screen itself.
    QualityController::inst().SetResolution(engine::StoredSettings::GetInt("ResolutionIndex", -1));

    // A fresh GUID is the default, so the first run stores one; a stored text that does not parse
    // leaves the identity all zero and the stored text as it is.
    std::string fresh = engine::Guid::NewGuid().ToString();
    std::string stored = engine::StoredSettings::GetString("PlayerGUID", fresh);
    if (engine::Guid::Parse(stored, playerGUID))
        engine::StoredSettings::SetString("PlayerGUID", playerGUID.ToString());
    else
        playerGUID = engine::Guid();
    playerName = engine::StoredSettings::GetString("PlayerName", "");
    // The leaderboard (a lower floor) reads and renames the player through these.
    // Once the services are torn down (tests) they fall back to the stored settings.
    PlayerIdentity::nameHook = [] {
        return HasInstance() ? inst().PlayerName() : engine::StoredSettings::GetString("PlayerName");
    };
    PlayerIdentity::guidHook = [] {
        return HasInstance() ? inst().PlayerGUID().ToString()
                             : engine::StoredSettings::GetString("PlayerGUID");
    };
    // Goes through SetPlayerName so that the name in memory and the stored one change together.
    PlayerIdentity::setNameHook = [](const std::string& name) {
        if (HasInstance())
            inst().SetPlayerName(name);
        else
            engine::StoredSettings::SetString("PlayerName", name);
    };

    AssetManager::inst().Init();
    AudioManager::inst().Init();
    InstallBallAudioHooks();
    EventManager::inst().Init();
    TimerManager::inst().Init();
    // These two get no Init call here: asking for the instance is enough to create them.
    GameConfig::inst();
    GameArchive::inst();
    UIManager::inst().Init();
    CameraManager::inst().Init();

    State = std::make_unique<FSMSystem>();
    State->AddState(std::make_shared<State_Init>());
    State->AddState(std::make_shared<State_Main>());
    // Kept as a State_Stage too, so EnterStage can hand it an entry without looking it up in the
    // machine.
    _stageState = std::make_shared<State_Stage>();
    State->AddState(_stageState);
    State->AddState(std::make_shared<State_Empty>());

    // Dropping the previous listener first keeps a second Start from handling each stage request
    // twice.
    StageEntryRequested().RemoveListener(_stageRequestId);
    _stageRequestId =
        StageEntryRequested().AddListener([this](const StageEntry& entry) { EnterStage(entry); });
    StateRequested().RemoveListener(_stateRequestId);
    _stateRequestId = StateRequested().AddListener([this](const std::string& name) { SwitchState(name); });
}

GameManager::~GameManager() {
    // Both listeners hold this object's address, so they must not outlive it.
    StageEntryRequested().RemoveListener(_stageRequestId);
    StateRequested().RemoveListener(_stateRequestId);
}

void GameManager::EnterStage(const StageEntry& entry) {
    if (!State || !_stageState) {
        engine::Log::ErrorF("GameManager", "cannot play stage {}: the game has not started", entry.stageId);
        return;
    }
    // Switch ignores the state it is already in, so a replay goes through Empty. The entry is set
    // after that, so the old stage's Exit still runs with its own entry.
    if (State->IsInState(StateNameDefine::Stage)) State->Switch(StateNameDefine::Empty);
    _stageState->SetEntry(entry);
    State->Switch(StateNameDefine::Stage);
}

void GameManager::SwitchState(const std::string& name, const std::vector<engine::Value>& param) {
    if (!State) {
        engine::Log::ErrorF("GameManager", "cannot switch to {}: the game has not started", name);
        return;
    }
    State->Switch(name, param);
}

Launch* GameManager::launch() const {
    return _launch.As<Launch>().Get();
}

engine::RoutineHandle GameManager::StartRoutine(engine::Routine routine) {
    Launch* l = launch();
    // The caller gets an empty handle when there is no component to run the routine on.
    if (!l) {
        engine::Log::Error("GameManager", "cannot start a routine: there is no entry component");
        return {};
    }
    return engine::StartRoutine(l, std::move(routine));
}

void GameManager::StopRoutine(const engine::RoutineHandle& handle) {
    engine::StopRoutine(handle);
}

void GameManager::Update() {
    TimerManager::inst().Update();
}
void GameManager::LateUpdate() {
    TimerManager::inst().LateUpdate();
}
void GameManager::FixedUpdate() {
    TimerManager::inst().FixedUpdate();
}

void GameManager::SetPlayerName(const std::string& name) {
    playerName = name;
    engine::StoredSettings::SetString("PlayerName", name);
}

}  // namespace game
