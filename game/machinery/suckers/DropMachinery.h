// DropMachinery: a floor plate that dips when the current ball lands on it and falls away after a
// delay; a reset brings it back.
#pragma once

#include "engine/anim/Tween.h"
#include "engine/core/Ref.h"
#include "game/machinery/framework/UniversalMachinery.h"
#include "game/timing/ITimer.h"

namespace engine {
class Collider;
class Rigidbody;
class Transform;
}  // namespace engine

namespace game {

class DropMachinery : public UniversalMachinery {
    ENGINE_COMPONENT(DropMachinery)
public:
    float delayTime = 1.0f;
    bool disableBounce = false;

    void OnInit(PartManager* mgr, PartEntity* pe) override;
    void Activate() override;
    void ResetAsync() override;
    void Clear() override;
    void OnEnable() override;
    void OnTriggerEnter(engine::Collider* other) override;

    bool fallen() const { return _fallen; }

private:
    void SetOwnCollider(bool on);
    void Fall();
    void StopTimer();

    engine::Ref<engine::Transform> targetTS;
    engine::Ref<engine::Rigidbody> targetRB;
    float targetPosY = 0.0f;
    float offsetY = 0.0f;
    TimerHandle onceTimer;
    bool _fallen = false;
    engine::Tween dip;
};

}  // namespace game
