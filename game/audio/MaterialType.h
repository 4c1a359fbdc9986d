// The sound materials of surfaces and balls. The impact and rolling clip arrays are indexed by it.
#pragma once

namespace game {

enum class MaterialType { Metal = 0, Wood = 1, Stone = 2, Paper = 3 };

}  // namespace game
