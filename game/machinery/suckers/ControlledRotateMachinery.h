// ControlledRotateMachinery: a body that turns about an axis while a switch holds it open or
// closed, between two angles, and on release either stops at once or runs on to the next step.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "game/machinery/framework/UniversalMachinery.h"

namespace engine {
class Rigidbody;
}

namespace game {

class ControlledRotateMachinery : public UniversalMachinery {
    ENGINE_COMPONENT(ControlledRotateMachinery)
public:
    glm::vec3 rotateAxis{0.0f, 1.0f, 0.0f};
    float velocity = 30.0f;  // degrees per second
    float minAngle = -90.0f;
    float maxAngle = 90.0f;
    float stepAngle = 0.0f;  // 0: no steps

    void OnInit(PartManager* mgr, PartEntity* pe) override;
    void ResetAsync() override;
    void CheckMachineryValid(MachineryReport& report) override;
    void FixedUpdate() override;
    void Update() override;

    void ButtonMachineryOpen();
    void ButtonMachineryClose();
    void ButtonMachineryStop();

    float currentAngle() const { return _currentAngle; }
    float startAngle() const { return _startAngle; }
    bool turning() const { return rotatingVelocity != 0.0f; }

private:
    void SetAngle(float angle);
    void Step(float dt);
    glm::vec3 Axis() const;

    engine::Ref<engine::Rigidbody> rotateRigidbody;
    float _startAngle = 0.0f;
    float _currentAngle = 0.0f;
    float rotatingVelocity = 0.0f;
    float stopStepAngle = 0.0f;
};

}  // namespace game
