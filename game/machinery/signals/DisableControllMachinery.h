// DisableControllMachinery: pauses the player's control while the ball is in its volume or after an
// open message, and resumes it on leaving or a close message. It resumes only pauses it made, so a
// stray close or a leave after a reset never frees control another mechanism holds.
#pragma once

#include "game/machinery/framework/BaseMachinery.h"

namespace engine {
class Collider;
}

namespace game {

class DisableControllMachinery : public BaseMachinery {
    ENGINE_COMPONENT(DisableControllMachinery)
public:
    void ResetAsync() override;
    void Clear() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

    void ButtonMachineryOpen();
    void ButtonMachineryClose();

    int heldPauses() const { return _pauses; }

private:
    void Pause();
    void Resume();
    int _pauses = 0;
};

}  // namespace game
