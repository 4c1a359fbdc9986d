// CheckPaperMachinery: while the player's ball rolls in its volume, holds a body still unless the
// ball is of paper (a light ball may move it, a heavy one may not).
#pragma once

#include "engine/core/Ref.h"
#include "game/machinery/framework/BaseMachinery.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine

namespace game {

class CheckPaperMachinery : public BaseMachinery {
    ENGINE_COMPONENT(CheckPaperMachinery)
public:
    engine::Ref<engine::Transform> checkObject;

    void OnTriggerStay(engine::Collider* other) override;
};

// Sets `checkObject`'s body kinematic unless the player's ball name contains `freeingKind`
// (`invert` reverses it); nothing when the body is missing.
void HoldUnlessBallKind(engine::Transform* checkObject, const engine::Collider* player,
                        const char* freeingKind, bool invert);

}  // namespace game
