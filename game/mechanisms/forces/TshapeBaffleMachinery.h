// TshapeBaffleMachinery: a T-shaped baffle; it only resets and shows itself like any instance.
#pragma once

#include "game/machinery/framework/UniversalMachinery.h"

namespace game {

class TshapeBaffleMachinery : public UniversalMachinery {
    ENGINE_COMPONENT(TshapeBaffleMachinery)
};

}  // namespace game
