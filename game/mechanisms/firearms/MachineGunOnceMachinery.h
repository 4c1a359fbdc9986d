// MachineGunOnceMachinery: a gun that fires one bullet each time the ball enters its volume or a
// message arrives; the new bullet waits `durationTime` at the muzzle before it flies.
#pragma once

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/machinery/framework/UniversalMachinery.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class MachineGunOnceMachinery : public UniversalMachinery {
    ENGINE_COMPONENT(MachineGunOnceMachinery)
public:
    engine::Ref<engine::GameObject> bulletTemplate;
    engine::Ref<engine::Transform> gunTS;  // the muzzle and parent of the bullet
    float durationTime = 0.0f;
    float lifeTime = 0.0f;
    float speed = 0.0f;
    engine::RoutineHandle triggerCor, buttonCor;

    void OnTriggerEnter(engine::Collider* other) override;
    void ButtonMachineryOpen() { buttonCor = Fire(); }
    void ButtonMachineryPush() { buttonCor = Fire(); }
    void ResetAsync() override;

private:
    engine::RoutineHandle Fire();
    engine::Routine Launch(engine::Ref<engine::GameObject> bullet);
};

}  // namespace game
