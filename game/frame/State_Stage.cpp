#include "game/frame/State_Stage.h"

#include "engine/assets/AssetStore.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/camera/CameraManager.h"
#include "game/data/GameConfig.h"
#include "game/frame/GameManager.h"
#include "game/stage/StageManager.h"
#include "game/timing/TimerManager.h"

namespace game {

namespace {
// Parameters by position; a shorter array takes the defaults.
int IntAt(const std::vector<engine::Value>& p, std::size_t i) {
    return i < p.size() && p[i].Type() == engine::ValueType::Int ? p[i].AsInt() : 0;
}
bool BoolAt(const std::vector<engine::Value>& p, std::size_t i) {
    return i < p.size() && p[i].Type() == engine::ValueType::Bool && p[i].AsBool();
}
}  // namespace

void State_Stage::Enter(const std::vector<engine::Value>& param) {
    _loading = GameManager::inst().StartRoutine(Load(IntAt(param, 0), BoolAt(param, 1), BoolAt(param, 2)));
}

engine::Routine State_Stage::Load(int stageId, bool enableNextStage, bool sceneReady) {
    engine::Physics::autoSimulation = false;
    if (engine::GameObject* camera = CameraManager::inst().CameraObject())
        camera->transform()->SetPosition({0.0f, -5000.0f, 5000.0f});
    co_await GameConfig::inst().LoadAsync();

    stageConfig = GameConfig::inst().FindStage(stageId);
    _stateChangedId = StageManager::inst().StateChanged.Add([this](StageState s) { OnStageStateChanged(s); });
    co_await StageManager::inst().Enter(stageConfig, enableNextStage, sceneReady);

    engine::Physics::autoSimulation = true;
}

void State_Stage::Exit() {
    _loading.Stop();
    StopResetTimer();
    if (_stateChangedId) StageManager::inst().StateChanged.Remove(_stateChangedId);
    _stateChangedId = 0;
    engine::Physics::autoSimulation = true;
    engine::AssetStore::Get().UnloadUnused();
}

void State_Stage::StopResetTimer() {
    if (_resetTimer) _resetTimer->Stop();
    _resetTimer.reset();
}

void State_Stage::OnStageStateChanged(StageState state) {
    StageManager& stage = StageManager::inst();
    switch (state) {
        case StageState::Loaded:
            // Screen: with a countdown, the countdown screen calls Play(true) when it ends.
            stage.Play(true);
            break;
        case StageState::Failure: {
            // Screen: the failure reason (or the loading cover for a restart) shows meanwhile.
            float delay = stage.lastFailureReason == FailureReason::Restart ? 0.0f : 3.0f;
            StopResetTimer();
            _resetTimer = TimerManager::inst().Once(ETimerProvider::Update, delay, [] {
                StageManager& sm = StageManager::inst();
                // Passed or left meanwhile: a reset now would undo the pass or touch a cleared stage.
                if (sm.state() == StageState::Failure) sm.Reset();
            });
            break;
        }
        case StageState::Reset:
            stage.Play(false);
            break;
        case StageState::Passed:
            StopResetTimer();
            OnStagePassedSettle(false);
            break;
        case StageState::Exit:
            StopResetTimer();
            break;
        default:
            break;
    }
}

void State_Stage::OnStagePassedSettle(bool) {
    if (stageConfig && stageConfig->skipSettle) {
        StageManager::inst().Exit();
        GameManager::inst().SwitchState(StateNameDefine::Main);
    }
    // Screen: otherwise the stage is scored and the settlement screen opens.
}

}  // namespace game
