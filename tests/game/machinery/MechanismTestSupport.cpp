/*
 * Ties eight message names to the recorder's methods, so a signal sent by name to its object ends
 * up in the list the tests read.
 */
#include "tests/game/machinery/MechanismTestSupport.h"

#include "engine/scene/TypeBuilder.h"

namespace mechtest {

ENGINE_REGISTER(SignalRecorder, game::BaseMachinery) {
    // The recorded name is a separate literal in the method, so a rename needs both.
    type.Handler("ButtonMachineryPush", &SignalRecorder::Push);
    type.Handler("ButtonMachineryOpen", &SignalRecorder::Open);
    type.Handler("ButtonMachineryClose", &SignalRecorder::Close);
    type.Handler("ButtonMachineryIncrement", &SignalRecorder::Increment);
    type.Handler("ButtonMachineryDecrement", &SignalRecorder::Decrement);
    type.Handler("ButtonMachinerySummator", &SignalRecorder::Summator);
    type.Handler("ButtonMachinerySubtracter", &SignalRecorder::Subtracter);
    type.Handler("ButtonMachineryStop", &SignalRecorder::Stop);
}

}  // namespace mechtest
