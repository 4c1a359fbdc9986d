// SplinchedButtonMachinery: a latch switch on the two sides of a switch. A body crossing the open
// side opens it; a body crossing the close side closes it again. Leaving does nothing.
#pragma once

#include "game/machinery/buttons/SwitchButtonMachinery.h"

namespace game {

class SplinchedButtonMachinery : public SwitchButtonMachinery {
    ENGINE_COMPONENT(SplinchedButtonMachinery)
public:
    void ResetAnimation() override;
    void OnOpenTriggerEnter(engine::Collider* collider) override;
    void OnOpenTriggerExit(engine::Collider*) override {}
    void OnCloseTriggerEnter(engine::Collider* collider) override;
    void OnCloseTriggerExit(engine::Collider*) override {}
    void OnButtonStop() override {}
};

}  // namespace game
