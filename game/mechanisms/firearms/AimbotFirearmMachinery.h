// AimbotFirearmMachinery: a turret that follows the ball on its own, marks the ball's spot with the
// HUD aim marker and, after a warning, shoots at that spot (not re-aimed); shots ordered by a
// message go straight out of the muzzle. Stopped, it turns slowly back to rest.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "game/mechanisms/firearms/ContinualFirearmMachinery.h"

namespace game {

class AimbotFirearmMachinery : public ContinualFirearmMachinery {
    ENGINE_COMPONENT(AimbotFirearmMachinery)
public:
    float alertTime = 0.5f;
    float rotateSpeed = 90.0f;  // degrees per second
    engine::Ref<engine::Transform> pedestal;
    engine::Ref<engine::Transform> barrel;
    engine::Ref<engine::GameObject> alertSprite;  // the marker template
    glm::quat _pedestalRotate{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat _barrelRotate{1.0f, 0.0f, 0.0f, 0.0f};
    TimerHandle _alertTimer, _stopTimer;
    glm::vec3 alertPosition{0.0f};
    bool waitAlert = false;
    bool trackingBall = false;

    void StartFire(bool switchMode) override;
    void StopFire() override;
    void FireOneBatch() override;

    void OnInit(PartManager* mgr, PartEntity* pe) override;
    void ResetAsync() override;
    void Clear() override;
    void Update() override;

protected:
    void RotatePedestal(const glm::vec3& target);
    void RotateBarrel(const glm::vec3& target);
    void RecoverRotate();
    void StopAimTimers();
};

}  // namespace game
