// GearRotateMachinery: a gear that turns its instance by what its driver turned, times a ratio.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "game/machinery/framework/UniversalMachinery.h"
#include "game/mechanisms/gears/RotateSampler.h"

namespace engine {
class Rigidbody;
}

namespace game {

class GearRotateMachinery : public UniversalMachinery {
    ENGINE_COMPONENT(GearRotateMachinery)
public:
    RotateSampler sampler;
    glm::vec3 rotateAxis{0.0f, 1.0f, 0.0f};  // local to the mechanism node
    float gearRatio = 1.0f;

    void OnInit(PartManager* mgr, PartEntity* pe) override;
    void Activate() override;
    void ResetAsync() override;
    void FixedUpdate() override;
    void Update() override;

private:
    void Turn();
    engine::Ref<engine::Rigidbody> rotateRigidboy;
    bool machineryActivated = false;
    bool _loggedNoAxis = false;
};

}  // namespace game
