// PassiveSpringMachinery: a springy wall that throws the ball back harder the faster it came, then
// ignores hits until its hit animation has played.
#pragma once

#include "engine/core/Ref.h"
#include "game/machinery/framework/UniversalMachinery.h"

namespace engine {
struct Collision;
}

namespace game {

class CollisionProxy;

class PassiveSpringMachinery : public UniversalMachinery {
    ENGINE_COMPONENT(PassiveSpringMachinery)
public:
    engine::Ref<CollisionProxy> collisionProxy;  // reports the spring body's collisions
    float fixedElasticity = 1.0f;                // constant part of the bounce
    float dynamicElasticity = 1.0f;              // part proportional to the impact speed

    void OnInit(PartManager* mgr, PartEntity* pe) override;
    void ResetAsync() override;
    void OnCollision(const engine::Collision& collision);
    void OnAnimationHitFinished();

    bool hitting() const { return _hitting; }

private:
    bool _hitting = false;
    bool _loggedNoNormal = false;
};

}  // namespace game
