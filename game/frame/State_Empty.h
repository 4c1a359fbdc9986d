// The state that does nothing: the stepping stone through which a stage is entered again, since a
// switch to the current state is ignored.
#pragma once

#include "game/frame/IFSMState.h"

namespace game {

class State_Empty : public IFSMState {
public:
    std::string Name() const override;
    bool CheckValid() override { return true; }
    void Enter(const std::vector<engine::Value>& param) override {}
    void Exit() override {}
    void Update() override {}
};

}  // namespace game
