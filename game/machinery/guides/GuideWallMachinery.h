// GuideWallMachinery: a wall that bounces the player's ball back along the contact normal and
// makes the device vibrate (at most once a second across all guide walls).
#pragma once

#include "engine/scene/Component.h"

namespace engine {
struct Collision;
}

namespace game {

class GuideWallMachinery : public engine::Behaviour {
    ENGINE_COMPONENT(GuideWallMachinery)
public:
    float elasticity = 1.0f;
    // Shared by all guide walls: when one last vibrated (unscaled seconds).
    static inline double lastVibrateTime = 0.0;
    static inline bool vibratedOnce = false;

    void OnCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace game
