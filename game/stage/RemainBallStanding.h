// RemainBallStanding: keeps an object upright and turned toward the direction in which a body
// travels (a face or marker that rides with the ball).
#pragma once

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace engine {
class Rigidbody;
}

namespace game {

class RemainBallStanding : public engine::Behaviour {
    ENGINE_COMPONENT(RemainBallStanding)
public:
    float rotateInteria = 0.5f;  // the share of the remaining turn made each physics step
    engine::Ref<engine::Rigidbody> referenceRB;

    glm::quat currentVelocityAngle{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat targetVelocityAngle{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat rotateAngular{1.0f, 0.0f, 0.0f, 0.0f};
    bool lastStoped = true;

    void Start() override;
    void FixedUpdate() override;
};

}  // namespace game
