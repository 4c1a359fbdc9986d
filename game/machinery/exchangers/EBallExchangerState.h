// The states of a ball exchanger (and of a trap, an exchanger run the other way).
#pragma once

namespace game {

enum class EBallExchangerState {
    Waited = 0,    // ready; may hold a ball
    Changing = 1,  // swapping the player's ball
    Leaving = 2,   // waiting for the player's ball to leave
    Takeing = 3,   // handing its held ball to the player as the next ball
    Trapping = 4,  // a trap capturing the player's ball
    Empty = 5,     // a trap ready to capture
};

}  // namespace game
