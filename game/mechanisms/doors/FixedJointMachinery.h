// FixedJointMachinery: a glue point. The first body that enters its volume is fixed to
// `connectedBody` until the next reset.
#pragma once

#include "engine/core/Ref.h"
#include "game/machinery/framework/BaseMachinery.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

namespace game {

class FixedJointMachinery : public BaseMachinery {
    ENGINE_COMPONENT(FixedJointMachinery)
public:
    engine::Ref<engine::Rigidbody> connectedBody;  // the mechanism's own body when none is given

    void OnInit(PartManager* mgr, PartEntity* pe) override;
    void ResetAsync() override;
    void Clear() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider* other) override;
    // Takes the joint off the glued body and forgets it.
    void ReleaseTarget();

    engine::Rigidbody* jointTarget() const { return _jointTarget.Get(); }

private:
    engine::Ref<engine::Rigidbody> _jointTarget;
};

}  // namespace game
