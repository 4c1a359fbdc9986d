/*
 * Latches open and closed by counting crossings in triggerCounter: the open side adds one, the
 * close side takes one off. The switch acts when the count leaves zero or returns to it. After two
 * open crossings (count 2), the first close crossing leaves 1 and changes nothing; the second
 * reaches 0 and closes.
 */
#include "game/machinery/buttons/SplinchedButtonMachinery.h"

#include "engine/scene/TypeBuilder.h"

namespace game {

ENGINE_REGISTER(SplinchedButtonMachinery, SwitchButtonMachinery) {}

void SplinchedButtonMachinery::ResetAnimation() {
    state = startState;
    triggerCounter = 0;
    Play(state == SwitchButtonState::Opened ? "opened" : "closed");
}

void SplinchedButtonMachinery::OnOpenTriggerEnter(engine::Collider* collider) {
    if (!entity() || !acceptCollider(collider) || !UseArticle()) return;
    if (triggerCounter++ != 0 || state == SwitchButtonState::Opened) return;
    Play("opening");
    state = SwitchButtonState::Opened;
    OnButtonOpen();
}

void SplinchedButtonMachinery::OnCloseTriggerEnter(engine::Collider* collider) {
    if (triggerCounter <= 0 || !entity() || !acceptCollider(collider)) return;
    if (--triggerCounter != 0 || state != SwitchButtonState::Opened) return;
    Play("closing");
    state = SwitchButtonState::Closed;
    OnButtonClose();
}

}  // namespace game
