// RetractableDoorMachinery: a door whose animator opens and closes it (the clip moves its collider
// out of the way) on signals.
#pragma once

#include "engine/core/Ref.h"
#include "game/machinery/framework/UniversalMachinery.h"

namespace game {

class AnimatorProxy;

class RetractableDoorMachinery : public UniversalMachinery {
    ENGINE_COMPONENT(RetractableDoorMachinery)
public:
    void OnInit(PartManager* mgr, PartEntity* pe) override;
    void ResetAsync() override;
    void ButtonMachineryOpen();
    void ButtonMachineryClose();

private:
    engine::Ref<AnimatorProxy> animatorProxy;
};

}  // namespace game
