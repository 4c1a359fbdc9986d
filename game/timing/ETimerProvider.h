// Which update a timer runs on.
#pragma once

namespace game {

enum class ETimerProvider { Update = 0, LateUpdate = 1, FixedUpdate = 2 };

}  // namespace game
