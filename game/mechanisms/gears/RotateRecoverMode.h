// RotateRecoverMode: where a turned object goes back to on a reset or when the ball leaves.
#pragma once

namespace game {

enum class RotateRecoverMode : int {
    Start = 0,       // the orientation at initialisation
    Enter = 1,       // the orientation when the last turn began (Start when there was none)
    Designated = 2,  // the Euler angles `recoverAngle`
    Keep = 3,        // do not turn back
};

}  // namespace game
