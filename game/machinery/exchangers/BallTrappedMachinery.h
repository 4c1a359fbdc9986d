// BallTrappedMachinery: a trap that takes the player's ball for good: it holds it where it caught
// it and the next spare ball is brought from the barrel (or the stage fails when none is left).
#pragma once

#include "engine/anim/Tween.h"
#include "engine/core/Ref.h"
#include "game/machinery/framework/BaseMachinery.h"

namespace engine {
class Animator;
class Collider;
}  // namespace engine

namespace game {

class BallTrappedMachinery : public BaseMachinery {
    ENGINE_COMPONENT(BallTrappedMachinery)
public:
    float delayTime = 1.0f;
    bool disableCapture = true;

    void Activate() override;
    void ResetAsync() override;
    void Clear() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider* other) override;

    // Animation events.
    void OnSwapCompleted();
    void OnPlayCaptureMusicEffect();

private:
    void Consume();
    void SetOwnCollider(bool enabled);

    engine::Tween moveTween;
    engine::Ref<engine::Animator> animator;
};

}  // namespace game
