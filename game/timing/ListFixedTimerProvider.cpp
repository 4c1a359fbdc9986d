// The provider of physics-step timers.
#include "game/timing/ListFixedTimerProvider.h"

#include "engine/core/Time.h"

namespace game {

float ListFixedTimerProvider::deltaTime() const {
    return engine::Time::fixedDeltaTime;
}

}  // namespace game
