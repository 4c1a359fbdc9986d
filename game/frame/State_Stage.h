// The "Stage" game state: loads and plays one stage through the stage manager and answers every
// change of the stage's state with the play screens (loading cover, HUD, countdown, joystick,
// failure reason) and the calls that continue the cycle (play after loading, the pause before a
// reset, play again after it, leaving a passed stage that skips the settlement).
#pragma once

#include <memory>

#include "engine/routine/Routine.h"
#include "game/core/StateNameDefine.h"
#include "game/frame/IFSMState.h"
#include "game/stage/StageEntry.h"
#include "game/timing/ITimer.h"

namespace game {

struct StageConfig;
struct TalkConfig;
enum class StageState;

class State_Stage : public IFSMState {
public:
    std::string Name() const override { return StateNameDefine::Stage; }
    bool CheckValid() override { return true; }
    // Enters the stage of the entry handed over last (SetEntry, through GameManager::EnterStage);
    // the value list is not read. The entry is used once.
    void Enter(const std::vector<engine::Value>& param) override;
    void Exit() override;
    void Update() override {}

    void SetEntry(const StageEntry& entry) { _entry = entry; }

    const StageConfig* stageConfig = nullptr;

    void OnStageStateChanged(StageState state);
    void OnStagePassedSettle(bool interrupt);

    // The story hooks the talk and comic services call (installed while a stage is played): the
    // ball is frozen and the control paused while a talk or comic is told, once for each.
    void OnTalkStart(const TalkConfig& config, float speed, bool blur);
    void OnTalkEnd(bool interrupt);
    bool OnComicStart(const std::string& name);
    void OnComicEnd();

private:
    engine::Routine Load(StageEntry entry);
    void StopResetTimer();
    void FailToLoad(const std::string& reason);
    void InstallStoryHooks();
    void ClearStoryHooks();
    void FreezeForStory(bool& pausedBy, bool frozen);

    StageEntry _entry;
    int _stateChangedId = 0;
    engine::RoutineHandle _loading;
    std::shared_ptr<ITimer> _resetTimer;
    // Whether a talk or a comic holds a pause of the ball's control: each resumes only its own,
    // however many ends arrive (an interrupted talk ends twice: cut short, then its screen closes).
    bool _pausedByTalk = false;
    bool _pausedByComic = false;
    bool _endTalkRunning = false;
};

}  // namespace game
