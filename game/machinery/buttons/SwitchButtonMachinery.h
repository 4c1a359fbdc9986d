// SwitchButtonMachinery: a three-position switch with an open side and a close side. A body held on
// the open side opens, on the close side closes, and leaving either side stops, so a mechanism can
// be driven back and forth and halted.
#pragma once

#include <array>

#include "game/machinery/buttons/ButtonMachinery.h"

namespace game {

class TriggerProxy;

class SwitchButtonMachinery : public ButtonMachinery {
    ENGINE_COMPONENT(SwitchButtonMachinery)
public:
    static constexpr std::array<const char*, 3> AnimationStatesNames = {"closed", "stoped", "opened"};

    bool disableStopMessage = false;
    engine::Ref<TriggerProxy> triggerOpen;
    engine::Ref<TriggerProxy> triggerClose;

    void OnInit(PartManager* mgr, PartEntity* pe) override;
    void ResetAnimation() override;
    void EnableButton(bool value) override;

    virtual void OnOpenTriggerEnter(engine::Collider* collider);
    virtual void OnOpenTriggerExit(engine::Collider* collider);
    virtual void OnCloseTriggerEnter(engine::Collider* collider);
    virtual void OnCloseTriggerExit(engine::Collider* collider);
    virtual void OnButtonStop();

    // Animation events of the template.
    void OnAnimatorOpened();
    void OnAnimatorClosed();
    void OnPlayOpeningMusicEffect();
    void OnPlayClosingMusicEffect();

    int position() const { return _counter; }

protected:
    int _counter = 0;

private:
    void CounterUp();
    void CounterDown();
};

}  // namespace game
