// GameManager: the top of the game. Starts every service in a fixed order, keeps the player's
// identity, runs routines on the main entry component and forwards the frame, late and fixed
// calls to the timer service.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Guid.h"
#include "engine/core/Value.h"
#include "engine/routine/Routine.h"
#include "game/core/SingletonTemplate.h"
#include "game/frame/FSMSystem.h"

namespace game {

class Launch;
class State_Stage;
struct StageEntry;

class GameManager : public SingletonTemplate<GameManager> {
public:
    std::unique_ptr<FSMSystem> State;

    void Start(Launch* launch);
    void SwitchState(const std::string& name, const std::vector<engine::Value>& param = {});
    // Hands `entry` to the Stage state and enters it; from the Stage state itself, through Empty
    // (which leaves it), so that the stage loads afresh. PlayStage requests end here.
    void EnterStage(const StageEntry& entry);

    engine::RoutineHandle StartRoutine(engine::Routine routine);
    void StopRoutine(const engine::RoutineHandle& handle);

    void Update();
    void LateUpdate();
    void FixedUpdate();

    const std::string& PlayerName() const { return playerName; }
    // Also stored under "PlayerName".
    void SetPlayerName(const std::string& name);
    const engine::Guid& PlayerGUID() const { return playerGUID; }

    Launch* launch() const;

private:
    friend class SingletonTemplate<GameManager>;
    GameManager() = default;
    ~GameManager();
    engine::Ref<engine::Object> _launch;
    std::string playerName;
    engine::Guid playerGUID;
    std::shared_ptr<State_Stage> _stageState;
    // Listener ids of the requests that floors below the game states raise.
    int _stageRequestId = 0;
    int _stateRequestId = 0;
};

}  // namespace game
