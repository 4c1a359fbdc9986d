// ReversibleRotateMachinery: a steady rotor that a close message turns the other way instead of
// stopping (an open message turns it forwards again).
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "game/machinery/framework/UniversalMachinery.h"

namespace engine {
class Rigidbody;
}

namespace game {

class ReversibleRotateMachinery : public UniversalMachinery {
    ENGINE_COMPONENT(ReversibleRotateMachinery)
public:
    glm::vec3 rotateAxis{1.0f, 0.0f, 0.0f};  // local to the mechanism node
    bool startRotate = true;
    float rotateVelocity = 90.0f;  // degrees per second
    bool startReverse = false;

    void OnInit(PartManager* mgr, PartEntity* pe) override;
    void Activate() override;
    void Clear() override;
    void FixedUpdate() override;
    void ButtonMachineryOpen();
    void ButtonMachineryClose();
    void CheckMachineryValid(MachineryReport& report) override;

    bool rotating() const { return isRotateing; }
    float reversed() const { return reversedRatio; }

private:
    engine::Ref<engine::Rigidbody> baffleRB;
    bool isRotateing = false;
    float reversedRatio = 1.0f;
    bool _initialised = false;
    bool _loggedAxis = false;
};

}  // namespace game
