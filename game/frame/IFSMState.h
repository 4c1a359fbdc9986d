// One state of the game state machine.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Value.h"

namespace game {

class IFSMState {
public:
    virtual ~IFSMState() = default;

    virtual std::string Name() const = 0;
    // Asked before every switch into this state; false refuses the switch.
    virtual bool CheckValid() = 0;
    virtual void Enter(const std::vector<engine::Value>& param) = 0;
    virtual void Exit() = 0;
    virtual void Update() = 0;
};

}  // namespace game
