// AutoRotateForce: drives a dynamic body round with a steady torque about one of its own axes;
// stopped, the body is held without spin. It is driven from loading on, but its spin counts from
// the start of play: when play starts the body is back at rest where it was loaded, so however
// long the loading, a talk or the countdown took, play meets it the same way.
#pragma once

#include <glm/gtc/quaternion.hpp>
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
    void Activate() override;
    void Clear() override;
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
    bool _awaitingPlay = false;  // loaded, and play has not started yet
    glm::vec3 _loadedPosition{0.0f};
    glm::quat _loadedRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace game
