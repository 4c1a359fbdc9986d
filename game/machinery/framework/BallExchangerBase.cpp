/*
 * Registers the exchanger base as a BaseMachinery type, without fields or handlers.
 */
#include "game/machinery/framework/BallExchangerBase.h"

#include "engine/scene/TypeBuilder.h"

namespace game {

ENGINE_REGISTER(BallExchangerBase, BaseMachinery) {}

}  // namespace game
