// AutoRotateKinematic: turns its instance at a steady rate about an axis (a windmill, a paddle);
// messages start, stop and toggle it. It turns from loading on, but its turn counts from the start
// of play: when play starts it is back where it was loaded, so however long the loading, a talk
// or the countdown took, play meets it at the same angle.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "game/machinery/framework/UniversalMachinery.h"

namespace engine {
class Rigidbody;
}

namespace game {

class AutoRotateKinematic : public UniversalMachinery {
    ENGINE_COMPONENT(AutoRotateKinematic)
public:
    glm::vec3 rotateAxis{1.0f, 0.0f, 0.0f};  // local to the mechanism node
    bool isRotate = true;                    // turning from the start
    float rotateVelocity = 90.0f;            // degrees per second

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
    bool _initialised = false;
    bool _awaitingPlay = false;  // loaded, and play has not started yet
    bool _loggedAxis = false;
};

}  // namespace game
