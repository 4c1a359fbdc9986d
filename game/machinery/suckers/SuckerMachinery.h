// SuckerMachinery: a sucker head that lowers on a signal, grabs the first body that enters its
// volume while it is down, carries it up, and lets it go at the bottom of the next lowering or in
// the air on a push.
#pragma once

#include "engine/anim/Tween.h"
#include "engine/core/Ref.h"
#include "game/machinery/framework/UniversalMachinery.h"
#include "game/machinery/suckers/SuckerHold.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine

namespace game {

class TriggerProxy;

class SuckerMachinery : public UniversalMachinery {
    ENGINE_COMPONENT(SuckerMachinery)
public:
    engine::Ref<engine::Transform> targetTS;   // the head
    float height = 1.2f;                       // how far the head lowers
    engine::Ref<engine::Transform> adsorbPos;  // where a grabbed object is pulled to

    void OnInit(PartManager* mgr, PartEntity* pe) override;
    void Activate() override;
    void ResetAsync() override;
    void Clear() override;
    void CheckMachineryValid(MachineryReport& report) override;

    void ButtonMachineryOpen();
    void ButtonMachineryClose();
    void ButtonMachineryPush();

    bool holding() const { return hold.holding(); }
    engine::GameObject* objective() const { return hold.objective.Get(); }
    float targetY() const { return _targetY; }

private:
    void Entered(engine::Collider* other);
    void Lowered();
    void StopTweens();

    engine::Ref<TriggerProxy> _tiggerProxy;
    SuckerHold hold;
    engine::Tween tweenerOpen, tweenerClose, tweenerAdsorb;
    float _targetY = 0.0f;
    bool drop = false;
};

}  // namespace game
