// FanMachinery: a fan that blows what stays in its volume along its up axis, weaker the higher the
// body is above the fan (2 units of force less per unit of height; far enough up it pulls down).
#pragma once

#include <glm/vec3.hpp>

#include "game/machinery/framework/UniversalMachinery.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine

namespace game {

class FanMachinery : public UniversalMachinery {
    ENGINE_COMPONENT(FanMachinery)
public:
    float DefaultForce = 0.0f;  // force at the fan's own height
    bool OnlyBall = false;      // act only on colliders tagged "Ball"

    void Activate() override;
    void OnTriggerStay(engine::Collider* other) override;

    // The push a body at `bodyHeight` gets from a fan with `force`, placed at `fan`.
    static glm::vec3 FanForce(const engine::Transform* fan, float force, float bodyHeight);
    // "WindSound" at the fan, as every fan plays it on activation.
    static void PlayWindSound(const engine::Transform* fan);
};

}  // namespace game
