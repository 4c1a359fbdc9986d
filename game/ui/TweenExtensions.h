// Waiting for a tween from a routine: the value is true when the tween completes and false when
// it is killed first. It takes over the tween's complete and kill callbacks.
#pragma once

#include "engine/anim/Tween.h"
#include "game/timing/WaitValue.h"

namespace game {

struct TweenExtensions {
    // A tween that is not running gives the error "null or deactive".
    static WaitValuePtr<bool> CompleteDefer(engine::Tween tween);
};

}  // namespace game
