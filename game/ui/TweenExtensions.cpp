/*
 * Settles one wait value from two tween callbacks; whichever comes first wins, since the pending
 * test makes a kill after completion change nothing.
 */
#include "game/ui/TweenExtensions.h"

namespace game {

WaitValuePtr<bool> TweenExtensions::CompleteDefer(engine::Tween tween) {
    auto wait = std::make_shared<WaitValue<bool>>();
    if (!tween.IsActive()) {
        wait->SetError("null or deactive");
        return wait;
    }
    tween.OnComplete([wait] {
        if (wait->IsPending()) wait->SetValue(true);
    });
    tween.OnKill([wait] {
        if (wait->IsPending()) wait->SetValue(false);
    });
    return wait;
}

}  // namespace game
