// The "Main" game state: shows the chapter and stage choice.
#pragma once

#include "game/core/StateNameDefine.h"
#include "game/frame/IFSMState.h"

namespace game {

class State_Main : public IFSMState {
public:
    std::string Name() const override { return StateNameDefine::Main; }
    bool CheckValid() override { return true; }
    void Enter(const std::vector<engine::Value>& param) override;
    void Exit() override;
    void Update() override {}
};

}  // namespace game
