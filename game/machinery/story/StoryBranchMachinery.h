// StoryBranchMachinery: records a story choice in the save archive when a ball enters its volume.
// The archive is saved with the stage's pass, not at once.
#pragma once

#include <string>

#include "game/machinery/framework/BaseMachinery.h"

namespace game {

class StoryBranchMachinery : public BaseMachinery {
    ENGINE_COMPONENT(StoryBranchMachinery)
public:
    std::string storyName;
    int storyValue = 0;

    void OnTriggerEnter(engine::Collider* other) override;
    void CheckMachineryValid(MachineryReport& report) override;
};

}  // namespace game
