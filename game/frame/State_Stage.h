// The "Stage" game state. Its reactions come with the screens; for now it only records that it runs.
#pragma once

#include "game/frame/IFSMState.h"
#include "game/frame/StateNameDefine.h"

namespace game {

class State_Stage : public IFSMState {
public:
    std::string Name() const override { return StateNameDefine::Stage; }
    bool CheckValid() override { return true; }
    void Enter(const std::vector<engine::Value>& param) override;
    void Exit() override;
    void Update() override {}
};

}  // namespace game
