// CameraShakeModifier: shakes the look-at point with five full oscillations over its duration,
// then ends itself.
#pragma once

#include "game/camera/CameraModifier.h"

namespace game {

class CameraShakeModifier : public CameraModifier {
public:
    CameraShakeModifier(float offset, float duration);

    float offset = 0.0f;    // amplitude
    float duration = 0.0f;  // seconds
    float totalTime = 0.0f;

    bool Update(CameraModifierStackProvider* provider, float deltaTime) override;
};

}  // namespace game
