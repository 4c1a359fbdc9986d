// The kinds of ball.
#pragma once

namespace game {

enum class EBallType { None = 0, Wood = 1, Stone = 2, Paper = 3 };

}  // namespace game
