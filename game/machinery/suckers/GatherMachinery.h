// GatherMachinery: a group of objects that fly together into place when the player arrives, each
// with its own delay, duration and a randomly drawn ease, building a bridge or a wall in front of
// the ball.
#pragma once

#include <vector>

#include "engine/anim/Tween.h"
#include "game/machinery/framework/BaseMachinery.h"
#include "game/machinery/suckers/GatherData.h"

namespace engine {
class Collider;
}

namespace game {

class GatherMachinery : public BaseMachinery {
    ENGINE_COMPONENT(GatherMachinery)
public:
    std::vector<GatherData> gatherDatas;

    void OnTriggerEnter(engine::Collider* other) override;
    void CheckMachineryValid(MachineryReport& report) override;

    bool playing() const { return seq.IsActive() && seq.IsPlaying(); }
    bool built() const { return seq.IsActive(); }

private:
    void Gather();

    engine::Sequence seq;
};

}  // namespace game
