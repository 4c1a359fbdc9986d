// The "Init" game state: opens the start screen, loads the configuration tables and the language
// file, then the save archive, and tells the start screen; the screen's tap leaves the state.
#pragma once

#include "engine/routine/Routine.h"
#include "game/core/SingletonTemplate.h"
#include "game/core/StateNameDefine.h"
#include "game/frame/IFSMState.h"
#include "game/timing/WaitValue.h"

namespace game {

class State_Init : public IFSMState {
public:
    std::string Name() const override { return StateNameDefine::Init; }
    bool CheckValid() override { return true; }
    void Enter(const std::vector<engine::Value>& param) override;
    void Exit() override;
    void Update() override {}

private:
    engine::Routine Load();
};

// Reads the save archive once per run, whoever asks first: the start screen, or a stage played
// directly (which must not save over the player's archive with an empty one).
class ArchiveLoading : public SingletonTemplate<ArchiveLoading> {
public:
    // Ends once the archive has been read (or found missing); a second call waits for the first.
    engine::Routine EnsureLoaded();
    bool loaded() const { return _load && !_load->IsPending(); }

private:
    friend class SingletonTemplate<ArchiveLoading>;
    ArchiveLoading() = default;
    WaitValuePtr<bool> _load;
};

}  // namespace game
