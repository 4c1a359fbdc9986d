// BallSwitchEmitMachinery: a gate of two volumes that changes the ball's kind as it passes through
// and shoots it on along the gate's axis. A ball that enters and leaves on the same side is left
// alone.
#pragma once

#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "game/machinery/buttons/TimerSet.h"
#include "game/machinery/framework/UniversalMachinery.h"

namespace engine {
class Collider;
}

namespace game {

class BallEntity;
class TriggerProxy;

class BallSwitchEmitMachinery : public UniversalMachinery {
    ENGINE_COMPONENT(BallSwitchEmitMachinery)
public:
    static constexpr float kPauseSeconds = 0.5f;

    engine::Ref<BallEntity> ballEntity;
    engine::MaterialPtr ballMaterial;
    float velocity = 10.0f;
    engine::Ref<TriggerProxy> TriggerLeft;
    engine::Ref<TriggerProxy> TriggerRight;

    void OnInit(PartManager* mgr, PartEntity* pe) override;
    void ResetAsync() override;
    void Clear() override;
    void OnDestroy() override;

    // A side of the gate was entered: +1 left, -1 right.
    void OnSideEnter(engine::Collider* other, int side);

private:
    void Pause(float seconds, bool control);

    engine::Ref<BallEntity> lastEnterBall;
    int lastLeft = 0;
    bool pauseTrigger = false;
    TimerSet _timers;
};

}  // namespace game
