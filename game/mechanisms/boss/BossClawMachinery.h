// BossClawMachinery: a boss's claw. When the ball comes under it, it swoops over the ball in three
// legs (x, z, then down), closes, and rises again after a while; a ball caught in its grip volume
// is held, frozen and shakes the camera, and the part fails a few seconds later.
#pragma once

#include "engine/anim/Tween.h"
#include "engine/core/Ref.h"
#include "game/camera/CameraModifier.h"
#include "game/machinery/framework/UniversalMachinery.h"
#include "game/timing/ITimer.h"

namespace engine {
class BoxCollider;
class Transform;
}  // namespace engine

namespace game {

class AnimatorProxy;
class TriggerProxy;

class BossClawMachinery : public UniversalMachinery {
    ENGINE_COMPONENT(BossClawMachinery)
public:
    float moveTime = 1.5f;
    float deadTime = 3.0f;
    engine::Ref<engine::Transform> _Boss_Claw;
    float moveXTime = 0.0f, moveYTime = 0.0f, moveZTime = 0.0f;
    CameraModifierPtr modifier;
    engine::Ref<AnimatorProxy> animatorProxy;
    engine::Ref<engine::Transform> targetTS;
    engine::Ref<TriggerProxy> triggerProxy;
    engine::Ref<engine::Transform> tsStay;
    engine::Ref<engine::Transform> ballTS;
    engine::Tween tweener, ballTweener;
    TimerHandle timer, onceTimer;
    float _Init_Y = 0.0f;

    void OnInit(PartManager* mgr, PartEntity* pe) override;
    void Activate() override;
    void ResetAsync() override;
    void Clear() override;
    void OnTriggerStay(engine::Collider* other) override;
    void CheckMachineryValid(MachineryReport& report) override;

    bool swooping() const { return static_cast<bool>(tweener); }

private:
    void BindGrip();
    void Catch(engine::Collider* other);
    void Landed();
    void Shake();
    void StopAll();
    engine::BoxCollider* OwnBox() const;
    engine::BoxCollider* GripBox() const;
    engine::Ref<engine::Transform> _ballParent;
};

}  // namespace game
