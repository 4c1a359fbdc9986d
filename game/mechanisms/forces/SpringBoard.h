// SpringBoard: a board that throws whatever hits it along its up axis.
#pragma once

#include "game/machinery/framework/UniversalMachinery.h"

namespace engine {
struct Collision;
}

namespace game {

class SpringBoard : public UniversalMachinery {
    ENGINE_COMPONENT(SpringBoard)
public:
    float springForce = 0.0f;  // impulse along the board's up axis

    void OnInit(PartManager* mgr, PartEntity* pe) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    void Spring(const engine::Collision& collision);
};

}  // namespace game
