// CheckStoneMachinery: while the player's ball rolls in its volume, lets a body move only when the
// ball is of stone (only a heavy ball can push it).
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
