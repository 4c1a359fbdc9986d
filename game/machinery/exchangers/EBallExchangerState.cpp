/*
 * Registers the state names; their numbers must stay equal to the enum's values.
 */
#include "game/machinery/exchangers/EBallExchangerState.h"

#include "engine/scene/TypeBuilder.h"

namespace game {

ENGINE_ENUM(EBallExchangerState,
            {{"Waited", 0}, {"Changing", 1}, {"Leaving", 2}, {"Takeing", 3}, {"Trapping", 4}, {"Empty", 5}});

}  // namespace game
