/*
 * Turns button signals into adding an exchanger to the ball barrel or removing it. The six message
 * handlers reduce to two cases, opening (open, increment, summator) and closing (close, decrement,
 * subtracter), and Apply combines the case with enableMode. No state is kept here, so a repeated
 * signal repeats the call to the BallManager.
 */
#include "game/machinery/exchangers/DisableBallExchange.h"

#include "engine/scene/TypeBuilder.h"
#include "game/ball/BallEntity.h"
#include "game/ball/BallManager.h"
#include "game/machinery/exchangers/BallExchangeMachinery.h"
#include "game/machinery/framework/MachineryDefine.h"
#include "game/stage/StageManager.h"

namespace game {

ENGINE_REGISTER(DisableBallExchange, BaseMachinery) {
    type.Field("ballExchange", &DisableBallExchange::ballExchange);
    type.Field("enableMode", &DisableBallExchange::enableMode);
    type.Handler(MachineryMessages::ButtonMachineryOpen, &DisableBallExchange::ButtonMachineryOpen);
    type.Handler(MachineryMessages::ButtonMachineryClose, &DisableBallExchange::ButtonMachineryClose);
    type.Handler(MachineryMessages::ButtonMachineryIncrement, &DisableBallExchange::ButtonMachineryIncrement);
    type.Handler(MachineryMessages::ButtonMachineryDecrement, &DisableBallExchange::ButtonMachineryDecrement);
    type.Handler(MachineryMessages::ButtonMachinerySummator, &DisableBallExchange::ButtonMachinerySummator);
    type.Handler(MachineryMessages::ButtonMachinerySubtracter,
                 &DisableBallExchange::ButtonMachinerySubtracter);
}

void DisableBallExchange::Apply(bool opening) {
    BallExchangeMachinery* exchanger = ballExchange.Get();
    BallManager* balls = StageManager::inst().ballManager.get();
    // An exchanger that holds no ball at the moment has nothing to offer the barrel, so the signal
    // is dropped and not remembered for later.
    if (!exchanger || !exchanger->currentBall() || !balls) return;
    // Equal flags add: with enableMode false, a closing signal (false == false) adds the exchanger
    // and an opening one removes it.
    if (opening == enableMode)
        balls->AddBarrel(exchanger);
    else
        balls->RemoveBarrel(exchanger);
}

void DisableBallExchange::ButtonMachineryOpen() {
    Apply(true);
}
void DisableBallExchange::ButtonMachineryIncrement() {
    Apply(true);
}
// The value sent along is ignored; only the arrival of the message counts.
void DisableBallExchange::ButtonMachinerySummator(const engine::Value&) {
    Apply(true);
}
void DisableBallExchange::ButtonMachineryClose() {
    Apply(false);
}
void DisableBallExchange::ButtonMachineryDecrement() {
    Apply(false);
}
void DisableBallExchange::ButtonMachinerySubtracter(const engine::Value&) {
    Apply(false);
}

}  // namespace game
