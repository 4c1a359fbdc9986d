// LiftingTrackMachinery: a track the ball raises by rolling on the "Open" pad and lowers on the
// "Close" pad, a little every physics step.
#pragma once

#include "engine/core/Ref.h"
#include "game/machinery/framework/UniversalMachinery.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine

namespace game {

class TriggerProxy;

class LiftingTrackMachinery : public UniversalMachinery {
    ENGINE_COMPONENT(LiftingTrackMachinery)
public:
    engine::Ref<engine::Transform> targetTS;  // the track that moves
    float speed = 0.01f;                      // height change per physics step
    float maxHeight = 1.5f;
    float minHeight = 0.0f;

    void OnInit(PartManager* mgr, PartEntity* pe) override;
    void OnPad(engine::Collider* other, bool up);

private:
    engine::Ref<TriggerProxy> _tiggerOpen;
    engine::Ref<TriggerProxy> _tiggerClose;
};

}  // namespace game
