// The provider of physics-step timers: the same list, stepped by the physics step length.
#pragma once

#include "game/timing/ListTimerProvider.h"

namespace game {

class ListFixedTimerProvider : public ListTimerProvider {
public:
    // The engine's physics step length (engine::Time::fixedDeltaTime).
    float deltaTime() const override;
};

}  // namespace game
