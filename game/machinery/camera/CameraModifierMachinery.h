// CameraModifierMachinery: a volume that changes the camera's distance and pitch while the current
// ball is inside it, faded in on entry and out on leaving.
#pragma once

#include <cstdint>

#include "game/camera/CameraModifier.h"
#include "game/machinery/framework/BaseMachinery.h"

namespace engine {
class Collider;
}

namespace game {

class BallEntity;

class CameraModifierMachinery : public BaseMachinery {
    ENGINE_COMPONENT(CameraModifierMachinery)
public:
    float distance = 0.0f;    // added to the camera distance
    float elevation = 55.0f;  // the pitch wanted inside, degrees
    float fadeInterval = 0.0f;

    void ResetAsync() override;
    void OnPartLeave() override;
    void Clear() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    void OnBallDestroy(BallEntity* ball);

    int enterCounter() const { return _enterCounter; }
    const CameraModifierPtr& modifier() const { return _modifier; }

private:
    bool IsCurrentBall(engine::Collider* other) const;
    void Leave();
    void DropAtOnce();

    CameraModifierPtr _modifier;
    CameraModifierPtr fade;
    std::int32_t _enterCounter = 0;
};

}  // namespace game
