// CheckStoneMachinery: while the player's ball rolls in its volume, lets a body go when the ball is
// of stone and holds it still under any other (a thin plank that breaks under a heavy ball).
#pragma once

#include "engine/core/Ref.h"
#include "game/machinery/framework/UniversalMachinery.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine

namespace game {

class CheckStoneMachinery : public UniversalMachinery {
    ENGINE_COMPONENT(CheckStoneMachinery)
public:
    engine::Ref<engine::Transform> checkObject;

    void OnTriggerStay(engine::Collider* other) override;
};

}  // namespace game
