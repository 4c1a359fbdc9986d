// AutoRotateAngularVelocity: gives a dynamic body a fixed spin about one axis. The body is pinned
// in place and may turn only about that axis; whenever a collision with it ends, its tilt and its
// spin are put back, so a hit by the ball leaves no wobble.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "game/machinery/framework/UniversalMachinery.h"

namespace engine {
class Rigidbody;
}

namespace game {

class AutoRotateAngularVelocity : public UniversalMachinery {
    ENGINE_COMPONENT(AutoRotateAngularVelocity)
public:
    engine::Ref<engine::Rigidbody> Body;
    glm::vec3 RotateAxis{0.0f};    // local to the mechanism node until initialised, then world
    float AngularVelocity = 0.0f;  // radians per second
    bool startIsRotate = true;

    void OnInit(PartManager* mgr, PartEntity* pe) override;
    void Activate() override;
    void ButtonMachineryOpen();
    void ButtonMachineryClose();
    void CheckMachineryValid(MachineryReport& report) override;

private:
    void CollisionEnded();
    glm::vec3 addAngle{0.0f};
    bool _initialised = false;
};

}  // namespace game
