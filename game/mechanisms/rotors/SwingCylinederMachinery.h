// SwingCylinederMachinery: turns its own node back and forth between two angles about an axis at
// a steady speed (a swinging log, a wiper). Through a kinematic body on the node when it has one.
// It swings from loading on, but its swing counts from the start of play: when play starts it is
// back at its start, heading for its first end, so however long the loading, a talk or the
// countdown took, play meets it the same way.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "game/machinery/framework/UniversalMachinery.h"

namespace engine {
class Rigidbody;
}

namespace game {

class SwingCylinederMachinery : public UniversalMachinery {
    ENGINE_COMPONENT(SwingCylinederMachinery)
public:
    bool startSimulation = true;
    int direction = 1;                            // <= 0 starts towards the left end, else the right end
    float speed = 30.0f;                          // degrees per second
    glm::vec2 rotateInterval{0.0f};               // x: left end angle, y: right end angle (degrees)
    glm::vec3 localRotateAxis{0.0f, 1.0f, 0.0f};  // local to the node

    void Start() override;
    void OnInit(PartManager* mgr, PartEntity* pe) override;
    void ResetAsync() override;
    void Activate() override;
    void Clear() override;
    void FixedUpdate() override;
    void ButtonMachineryOpen() { simulation = true; }
    void ButtonMachineryClose() { simulation = false; }
    void CheckMachineryValid(MachineryReport& report) override;

    bool simulating() const { return simulation; }

private:
    void PutAtStart();
    // The two ends, from the node's pose when it is first set up.
    void Prepare();
    bool _prepared = false;
    void SetRotation(const glm::quat& q);
    glm::quat leftQuaternion{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat rightQuaternion{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat targetQuaternion{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat startQuaternion{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat _current{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Ref<engine::Rigidbody> _body;
    bool simulation = false;
    bool _initialised = false;
    bool _awaitingPlay = false;  // loaded, and play has not started yet
};

}  // namespace game
