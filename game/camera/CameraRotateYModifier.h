// CameraRotateYModifier: turns the camera about the vertical by an angle over an interval and
// holds it there until it is removed.
#pragma once

#include "game/camera/CameraModifier.h"

namespace game {

class CameraRotateYModifier : public CameraModifier {
public:
    float rotateAngle = 0.0f;  // degrees
    float interval = 0.0f;     // seconds
    float accumulativeTime = 0.0f;

    bool Update(CameraModifierStackProvider* provider, float deltaTime) override;
};

}  // namespace game
