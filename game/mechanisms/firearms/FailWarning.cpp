/*
 * Offers the warning to the screens' hook first; only when that is missing or answers false does a
 * one-shot timer take over, with its handle returned.
 */
#include "game/mechanisms/firearms/FailWarning.h"

#include "game/ball/BallEntity.h"
#include "game/data/StageHooks.h"
#include "game/stage/StageManager.h"
#include "game/timing/TimerManager.h"

namespace game {

TimerHandle ShowFailWarning(FailureReason reason, float delay, const std::string& text) {
    if (StageHooks::showFailWarning && StageHooks::showFailWarning(static_cast<int>(reason), delay, text))
        return nullptr;
    return TimerManager::inst().Once(delay, [reason, text] {
        StageManager& sm = StageManager::inst();
        // The ball is frozen only when Failure answers true.
        if (sm.Failure(reason, text))
            if (BallEntity* ball = sm.currentBall()) ball->SetStatic(true);
    });
}

}  // namespace game
