// CameraShakeModifier: shakes the stage camera's look-at point by up to `_offset`, fading out over
// `_duration` seconds, then ends itself. The draws come from the engine's seeded generator, so a
// replay shakes the same way.
#pragma once

#include "game/camera/CameraModifier.h"

namespace game {

class CameraShakeModifier : public CameraModifier {
public:
    CameraShakeModifier(float _offset, float _duration) : offset(_offset), duration(_duration) {}
    bool Update(CameraModifierStackProvider* provider, float deltaTime) override;

    float offset;
    float duration;
    float elapsed = 0.0f;
};

}  // namespace game
