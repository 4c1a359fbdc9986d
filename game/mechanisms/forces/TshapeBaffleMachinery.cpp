/*
 * Registers the type without fields of its own, leaving its behaviour to UniversalMachinery.
 */
#include "game/mechanisms/forces/TshapeBaffleMachinery.h"

#include "engine/scene/TypeBuilder.h"

namespace game {

ENGINE_REGISTER(TshapeBaffleMachinery, UniversalMachinery) {}

}  // namespace game
