// A machine of named states: at most one current state; a switch leaves it and enters another.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/frame/IFSMState.h"

namespace game {

class FSMSystem {
public:
    virtual ~FSMSystem() = default;

    // Registers a state under its name. A second state of a registered name is refused with an
    // error line and the first registration stays.
    void AddState(std::shared_ptr<IFSMState> state);
    void AddStates(const std::vector<std::shared_ptr<IFSMState>>& states);

    // Leaves the current state and enters the named one. A switch to the current state does
    // nothing; an unknown or invalid state is logged and leaves the machine as it was.
    virtual void Switch(const std::string& name, const std::vector<engine::Value>& param = {});

    // Name of the state left by the most recent switch, or "" when no state was left yet.
    std::string GetLastState() const;
    bool IsInState(const std::string& name) const;
    void Update();

    IFSMState* CurrentState() const { return _currentState.get(); }
    IFSMState* FindState(const std::string& name) const;

protected:
    std::map<std::string, std::shared_ptr<IFSMState>, std::less<>> _stateDict;
    std::shared_ptr<IFSMState> _currentState;
    std::shared_ptr<IFSMState> _lastState;
};

}  // namespace game
