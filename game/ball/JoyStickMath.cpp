/*
 * Turns a screen direction into a sector number, and a sector number into radians.
 */
#include "game/ball/JoyStickMath.h"

#include <cmath>

namespace game {

int JoyStickMath::Sector(const glm::vec2& d) {
    if (d.x == 0.0f && d.y == 0.0f) return 0;
    double theta = std::fmod(std::atan2(d.y, d.x) * 180.0 / M_PI + 360.0, 360.0);
    // 350 degrees gives (1400 + 45) / 90 = 16, which the modulo wraps to sector 0.
    int k = ((static_cast<int>(theta * angleMultiply) + quadrantAngle) / 90) % quadrantCount;
    return k;
}

float JoyStickMath::PushAngle(int sector, float offsetAngleDegrees) {
    return static_cast<float>((sector * 22.5 + offsetAngleDegrees) * M_PI / 180.0);
}

}  // namespace game
