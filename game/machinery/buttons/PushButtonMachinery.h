// PushButtonMachinery: a button pressed by a body entering its volume (or its open proxy) and
// released when the body leaves (or enters its close proxy); its recover mode says whether it
// stays down, comes back after the release, or toggles on each press.
#pragma once

#include "game/machinery/buttons/ButtonMachinery.h"

namespace game {

class TriggerProxy;

class PushButtonMachinery : public ButtonMachinery {
    ENGINE_COMPONENT(PushButtonMachinery)
public:
    ButtonMachineryRecover recoverMode = ButtonMachineryRecover::Once;
    engine::Ref<TriggerProxy> triggerOpen;
    engine::Ref<TriggerProxy> triggerClose;

    ButtonMachineryRecover overrideRecover() const override { return recoverMode; }
    void OnInit(PartManager* mgr, PartEntity* pe) override;
    void ResetAnimation() override;
    void EnableButton(bool value) override;

    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

    // Animation events of the template.
    void OnPlayPushButtonMusicEffect();
    void OnPlayCloseButtonMusicEffect();
};

}  // namespace game
