// FailWarning: how a killing shot or hazard fails the part: the HUD's warning for `delay` seconds,
// which then fails the part and freezes the ball; without the screens (a bare stage) a timer does
// the same after the same delay. The caller has set prepareFailure.
#pragma once

#include <string>

#include "game/play/StageState.h"
#include "game/timing/ITimer.h"

namespace game {

// Answers the fallback timer when one was needed (stop it on reset), else none.
TimerHandle ShowFailWarning(FailureReason reason, float delay, const std::string& text);

}  // namespace game
