// BalanceScaleMachinery: a balance whose beam is held still until the part is activated, then left
// to physics.
#pragma once

#include "engine/core/Ref.h"
#include "game/machinery/framework/UniversalMachinery.h"

namespace engine {
class Rigidbody;
class Transform;
}  // namespace engine

namespace game {

class BalanceScaleMachinery : public UniversalMachinery {
    ENGINE_COMPONENT(BalanceScaleMachinery)
public:
    void OnEnable() override;
    void Activate() override;

private:
    void FindBeam();
    engine::Ref<engine::Transform> targetTS;  // the beam: first child of the node's first child
    engine::Ref<engine::Rigidbody> targetRB;
};

}  // namespace game
