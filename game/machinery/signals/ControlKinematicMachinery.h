// ControlKinematicMachinery: holds the bodies of its instance still until an open message lets them
// fall; a close message or a reset holds them again.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "game/machinery/framework/UniversalMachinery.h"

namespace engine {
class Rigidbody;
}

namespace game {

class ControlKinematicMachinery : public UniversalMachinery {
    ENGINE_COMPONENT(ControlKinematicMachinery)
public:
    void OnInit(PartManager* mgr, PartEntity* pe) override;
    void ResetAsync() override;

    void ButtonMachineryOpen();
    void ButtonMachineryClose();

private:
    void SetKinematic(bool kinematic);
    std::vector<engine::Ref<engine::Rigidbody>> rigidbodies;
};

}  // namespace game
