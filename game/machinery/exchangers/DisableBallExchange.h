// DisableBallExchange: takes an exchanger out of the ball barrel and puts it back on signals, so a
// spare ball can be locked away until a button frees it.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Value.h"
#include "game/machinery/framework/BaseMachinery.h"

namespace game {

class BallExchangeMachinery;

class DisableBallExchange : public BaseMachinery {
    ENGINE_COMPONENT(DisableBallExchange)
public:
    engine::Ref<BallExchangeMachinery> ballExchange;
    bool enableMode = true;

    void ButtonMachineryOpen();
    void ButtonMachineryClose();
    void ButtonMachineryIncrement();
    void ButtonMachineryDecrement();
    void ButtonMachinerySummator(const engine::Value&);
    void ButtonMachinerySubtracter(const engine::Value&);

private:
    // `opening` messages add when `enableMode` is set and remove otherwise; closing ones the reverse.
    void Apply(bool opening);
};

}  // namespace game
