// ControlledMoveMachinery: a body that slides along a direction while a switch holds it open or
// closed, between two distances from where it started, and rests where the switch lets it go.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "game/machinery/framework/UniversalMachinery.h"

namespace engine {
class Rigidbody;
}

namespace game {

class ControlledMoveMachinery : public UniversalMachinery {
    ENGINE_COMPONENT(ControlledMoveMachinery)
public:
    glm::vec3 velocity{0.0f, 1.0f, 0.0f};  // direction and speed, units per second
    float minDistance = 0.0f;
    float maxDistance = 1.0f;

    void OnInit(PartManager* mgr, PartEntity* pe) override;
    void ResetAsync() override;
    void CheckMachineryValid(MachineryReport& report) override;
    void FixedUpdate() override;
    void Update() override;

    void ButtonMachineryOpen();
    void ButtonMachineryClose();
    void ButtonMachineryStop();

    float currentDistance() const { return _currentDistance; }
    float currentSpeed() const { return _currentSpeed; }

private:
    // The unit direction; false (logged once) when the velocity is zero, so the body stays still.
    bool ComputeDirection();
    void Step(float dt);

    engine::Ref<engine::Rigidbody> rotateRigidbody;
    glm::vec3 startPosition{0.0f};
    glm::vec3 normalizedVelocity{0.0f};
    float _currentDistance = 0.0f;
    float _currentSpeed = 0.0f;
    bool _zeroVelocityLogged = false;
};

}  // namespace game
