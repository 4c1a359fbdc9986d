#include "game/camera/CameraRotateYModifier.h"

#include <cmath>

namespace game {

bool CameraRotateYModifier::Update(CameraModifierStackProvider*, float deltaTime) {
    accumulativeTime += deltaTime;
    // An interval of 0 (or less) means the whole turn at once, never a division by it.
    if (interval > 0.0f && accumulativeTime < interval) {
        float a = accumulativeTime / interval * rotateAngle;
        angleY = std::fmod(std::fmod(a, 360.0f) + 360.0f, 360.0f);
    } else {
        angleY = rotateAngle;
    }
    return true;
}

}  // namespace game
