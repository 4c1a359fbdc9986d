// BuoyancyMachinery: lifts its instance's body with a constant upward force while the part is active.
#pragma once

#include "engine/core/Ref.h"
#include "game/machinery/framework/UniversalMachinery.h"

namespace engine {
class Rigidbody;
}

namespace game {

class BuoyancyMachinery : public UniversalMachinery {
    ENGINE_COMPONENT(BuoyancyMachinery)
public:
    float buoyancyForce = 0.0f;  // upward force per physics step

    void OnInit(PartManager* mgr, PartEntity* pe) override;
    void ResetAsync() override;
    void Activate() override;
    void FixedUpdate() override;

    bool isActivated() const { return _isActivated; }

private:
    engine::Ref<engine::Rigidbody> targetRB;
    bool _isActivated = false;
};

}  // namespace game
