// LiftMachinery: a platform raised by a crank the ball turns (one full turn lifts it all the way);
// at the top it tips over and the crank locks.
#pragma once

#include "engine/anim/Tween.h"
#include "engine/core/Ref.h"
#include "game/machinery/framework/UniversalMachinery.h"
#include "game/mechanisms/gears/RotateSampler.h"

namespace engine {
class Rigidbody;
class Transform;
}  // namespace engine

namespace game {

class LiftMachinery : public UniversalMachinery {
    ENGINE_COMPONENT(LiftMachinery)
public:
    engine::Ref<engine::Rigidbody> moveTarget;    // the platform
    engine::Ref<engine::Transform> rotateTarget;  // the crank
    engine::Ref<engine::Rigidbody> rotateRB;      // the crank's body
    engine::Ref<engine::Transform> maxTS;         // marks the top
    engine::Ref<engine::Transform> t;             // the space of the platform's local position
    RotateSampler sampler;

    void OnInit(PartManager* mgr, PartEntity* pe) override;
    void Activate() override;
    void ResetAsync() override;
    void Clear() override;
    void OnDestroy() override;
    void FixedUpdate() override;

    float initDistance() const { return _initDistance; }
    bool started() const { return start; }
    // The platform's height in `t`'s space.
    float PlatformHeight() const;

private:
    float _initDistance = 0.0f;
    float unitLength = 0.0f;
    bool start = false;
    engine::Tween tweener;
};

}  // namespace game
