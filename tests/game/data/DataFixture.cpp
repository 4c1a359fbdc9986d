/*
 * Registers RoutineHost with the engine under its base Behaviour; the body stays empty.
 */
#include "tests/game/data/DataFixture.h"

#include "engine/scene/TypeBuilder.h"

namespace datatest {
ENGINE_REGISTER(RoutineHost, engine::Behaviour) {}
}  // namespace datatest
