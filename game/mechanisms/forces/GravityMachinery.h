// GravityMachinery: a switch that turns the world's gravity when the ball enters it. The turned
// gravity lasts until another switch changes it, the part is reset or the stage is left.
#pragma once

#include <glm/vec3.hpp>

#include "game/machinery/framework/BaseMachinery.h"

namespace engine {
class Collider;
}

namespace game {

class GravityMachinery : public BaseMachinery {
    ENGINE_COMPONENT(GravityMachinery)
public:
    glm::vec3 axis{0.0f, -1.0f, 0.0f};  // the new gravity direction
    // Class-wide: the strength of gravity, taken from the physics world when an instance is made.
    static float gravityMagnitude;

    void Awake() override;
    void OnInit(PartManager* mgr, PartEntity* pe) override;
    void Clear() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider* other) override;

private:
    void Unsubscribe();
    int _stateListener = 0;
    bool _loggedZeroAxis = false;
};

}  // namespace game
