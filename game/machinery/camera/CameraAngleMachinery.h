// CameraAngleMachinery: a volume that turns the camera to its own heading (plus an extra angle)
// when the current ball rolls in; a disposable one works once per attempt.
#pragma once

#include "game/machinery/framework/BaseMachinery.h"

namespace engine {
class Collider;
}

namespace game {

class CameraAngleMachinery : public BaseMachinery {
    ENGINE_COMPONENT(CameraAngleMachinery)
public:
    float rotateDuration = 0.5f;
    float annexAngle = 0.0f;  // added to the heading
    bool disposable = false;

    void OnInit(PartManager* mgr, PartEntity* pe) override;
    void ResetAsync() override;
    void OnTriggerEnter(engine::Collider* other) override;

    bool isRotating() const { return _isRotating; }
    float cameraAngle() const { return _cameraAngle; }

private:
    void SetOwnCollider(bool on);

    float _cameraAngle = 0.0f;
    bool _isRotating = false;
    TimerHandle rotatingTimer;
};

}  // namespace game
