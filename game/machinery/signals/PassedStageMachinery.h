// PassedStageMachinery: the goal. The player rolling into its volume, or a push message, stops the
// player's control and passes the stage.
#pragma once

#include "game/machinery/framework/BaseMachinery.h"

namespace engine {
class Collider;
}

namespace game {

class PassedStageMachinery : public BaseMachinery {
    ENGINE_COMPONENT(PassedStageMachinery)
public:
    void OnTriggerEnter(engine::Collider* other) override;
    void ButtonMachineryPush();
};

}  // namespace game
