// BallController: applies the player's push to the current ball in every physics step, turned by
// the stage camera's yaw. Mechanisms, talks, comics and camera turns pause it by a counter: each
// pauseControl() is matched by one resumeControl().
#pragma once

#include "engine/ui/UIEvent.h"
#include "game/timing/ITimer.h"

namespace game {

class BallController {
public:
    BallController() = default;
    virtual ~BallController();
    BallController(const BallController&) = delete;
    BallController& operator=(const BallController&) = delete;

    // Raised with the new count when control becomes paused (1) and free again (0).
    engine::UIEvent<int> ControlPaused;

    // Frees the control (any number of pauses) and applies the push from the next physics step.
    void Start();
    // No push is applied any more; the pause count stays.
    void Stop();
    void Clear() { Stop(); }
    void pauseControl();
    // A resume without a pause is refused (logged): the count never goes below zero.
    void resumeControl();
    bool isPaused() const { return _pauseCounter > 0; }
    int pauseCount() const { return _pauseCounter; }
    bool isRunning() const;

    // One physics step of the push.
    virtual void UpdateControl();

private:
    void Step();
    int _pauseCounter = 0;
    TimerHandle _fixedUpdateTimer;
};

}  // namespace game
