// Starts the object's animation at a random point and a slightly random speed, so that a row of
// the same animated things (lamps, fans, flags) does not move in step. The numbers come from the
// game's seeded generator, so a replay sees the same phases.
#pragma once

#include "engine/scene/Component.h"

namespace game {

class RandomAnimationTime : public engine::Behaviour {
    ENGINE_COMPONENT(RandomAnimationTime)
public:
    float minSpeedScale = 0.9f;
    float maxSpeedScale = 1.1f;

    void Start() override;
};

}  // namespace game
