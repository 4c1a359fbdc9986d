// FanForOtherMachinery: a fan that spins what stays in its volume about an axis of the body's own,
// the other way round for bodies behind the fan.
#pragma once

#include <glm/vec3.hpp>

#include "game/machinery/framework/UniversalMachinery.h"

namespace engine {
class Collider;
}

namespace game {

class FanForOtherMachinery : public UniversalMachinery {
    ENGINE_COMPONENT(FanForOtherMachinery)
public:
    float VelocityScale = 0.0f;              // spin rate given to a body
    glm::vec3 RotateAxis{0.0f, 1.0f, 0.0f};  // in the body's own space

    void Activate() override;
    void OnTriggerStay(engine::Collider* other) override;
};

}  // namespace game
