// The arithmetic shared by the on-screen joystick and the keyboard: a direction on the screen is
// snapped to one of 16 sectors of 22.5 degrees (sector 0 spans -11.25 to 11.25 degrees), and the
// push angle is that sector's angle plus the camera controller's offset.
#pragma once

#include <glm/vec2.hpp>

namespace game {

struct JoyStickMath {
    static constexpr int angleMultiply = 4;
    static constexpr int quadrantCount = 16;
    static constexpr int quadrantAngle = 45;

    // The sector of a screen direction (x right, y up); 0 for a zero vector.
    static int Sector(const glm::vec2& direction);
    // The push angle in radians of a sector, with the offset in degrees.
    static float PushAngle(int sector, float offsetAngleDegrees);
};

}  // namespace game
