// AutoRotateForce: drives a dynamic body round with a steady torque about one of its own axes;
// stopped, the body is held without spin.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "game/machinery/framework/UniversalMachinery.h"

namespace engine {
class Rigidbody;
class Transform;
}  // namespace engine

namespace game {

class AutoRotateForce : public UniversalMachinery {
    ENGINE_COMPONENT(AutoRotateForce)
public:
    glm::vec3 rotateAxis{0.0f, 1.0f, 0.0f};  // local to the driven body
    bool isRotate = true;
    float foce = 0.2f;  // torque magnitude
    engine::Ref<engine::Transform> baffleTS;

    void OnInit(PartManager* mgr, PartEntity* pe) override;
    void ResetAsync() override;
    void FixedUpdate() override;
    void ButtonMachineryOpen() { isRotateing = true; }
    void ButtonMachineryClose() { isRotateing = false; }
    void ButtonMachineryPush() { isRotateing = !isRotateing; }
    void CheckMachineryValid(MachineryReport& report) override;

    bool rotating() const { return isRotateing; }

private:
    engine::Ref<engine::Rigidbody> baffleRB;
    bool isRotateing = false;
    bool isUpdate = true;
};

}  // namespace game
