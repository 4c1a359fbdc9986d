// EditorJoyStick: the keyboard alternative to the on-screen joystick. While the player has control
// it feeds the push from the input axes "Horizontal" and "Vertical", snapped to the joystick's 16
// directions and turned by the camera controller's offset, exactly as a drag would.
#pragma once

#include <glm/vec2.hpp>

#include "game/core/SingletonTemplate.h"
#include "game/timing/ITimer.h"

namespace game {

class EditorJoyStick : public SingletonTemplate<EditorJoyStick> {
public:
    // Whether play starts the keyboard alternative (desktop builds: yes).
    static bool useKeyboard;

    // Starts feeding the push at every physics step (once; a second Start changes nothing).
    void Start();
    // Stops feeding and drops the push.
    void Stop();
    bool isRunning() const;

    // The push of one pair of axis values: (forceDirection, forceAngle). A zero pair gives none.
    static void AxesToPush(const glm::vec2& axes, float offsetAngleDegrees, glm::vec2& forceDirection,
                           float& forceAngle);

private:
    friend class SingletonTemplate<EditorJoyStick>;
    EditorJoyStick() = default;
    ~EditorJoyStick();
    void Step();
    TimerHandle _fixedTimer;
    bool _keysHeld = false;
};

}  // namespace game
