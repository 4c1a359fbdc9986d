// CheckPaperMachinery: while the player's ball rolls in its volume, holds a body still when the ball
// is of paper and lets it go under any other (a plank that only a light ball can cross).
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

// While the player's ball is in a check's volume: `checkObject`'s body is kinematic exactly when the
// ball's object name contains `kind` (`kinematicForKind`) or exactly when it does not (otherwise);
// nothing for other bodies or without a body to set.
void SetKinematicByBallKind(engine::Transform* checkObject, const engine::Collider* player, const char* kind,
                            bool kinematicForKind);

}  // namespace game
