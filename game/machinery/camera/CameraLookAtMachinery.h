// CameraLookAtMachinery: shows the player a point of interest: the ball stands still, the camera
// turns toward the point for a while, then comes back to the ball.
#pragma once

#include "engine/core/Ref.h"
#include "game/camera/CameraModifier.h"
#include "game/machinery/framework/BaseMachinery.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine

namespace game {

class CameraLookAtMachinery : public BaseMachinery {
    ENGINE_COMPONENT(CameraLookAtMachinery)
public:
    engine::Ref<engine::Transform> lookAtTS;
    float stayDuration = 2.0f;
    float rotateAngle = 0.0f;  // turn about the vertical while observing, degrees
    float fadeInterval = 0.0f;
    bool onlyOnce = false;
    float distance = 0.0f;
    float elevation = 55.0f;

    void ResetAsync() override;
    void Clear() override;
    void CheckMachineryValid(MachineryReport& report) override;
    void OnTriggerEnter(engine::Collider* other) override;
    void ButtonMachineryOpen();

    bool observing() const { return static_cast<bool>(timer); }

private:
    void EndObservation();
    void SetOwnCollider(bool on);

    CameraModifierPtr modifier;
    CameraModifierPtr fade;
    TimerHandle timer;
};

}  // namespace game
