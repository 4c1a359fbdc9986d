// BallExchangerBase: what the parts and the ball barrel need of a ball exchanger (the exchanger
// mechanisms derive from it): the kind of ball it holds, whether it starts in the barrel, handing
// its ball over, and its checkpoint snapshot.
#pragma once

#include "game/ball/EBallType.h"
#include "game/machinery/framework/BaseMachinery.h"

namespace game {

class BallEntity;

class BallExchangerBase : public BaseMachinery {
    ENGINE_COMPONENT(BallExchangerBase)
public:
    // The kind of the ball it holds (None when it holds none).
    virtual EBallType HeldBallType() const = 0;
    // It holds a spare ball from the start, so it is in the starting barrel.
    virtual bool StartsInBarrel() const = 0;
    // Takes `ball` as its held ball (the current ball handed over in a swap).
    virtual void HoldBall(BallEntity* ball) = 0;
    // Hands its ball out to become the current one (after `delay`); none when it has none.
    virtual BallEntity* TakeCurrentBall(float delay) = 0;
    virtual void SaveSnapshot() {}
    virtual void LoadSnapshot() {}

protected:
    BallExchangerBase() = default;
};

}  // namespace game
