// ConveyorBeltMachinery: a belt whose rollers (the instance's direct children) carry what rests on
// them with the same acceleration whatever its mass.
#pragma once

#include <glm/vec3.hpp>

#include "game/machinery/framework/UniversalMachinery.h"

namespace game {

class ConveyorBeltMachinery : public UniversalMachinery {
    ENGINE_COMPONENT(ConveyorBeltMachinery)
public:
    glm::vec3 logicForce{0.0f};  // acceleration along the belt, in the belt's space

    void OnInit(PartManager* mgr, PartEntity* pe) override;
};

}  // namespace game
