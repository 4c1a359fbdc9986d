// AnimationSwitchMachinery: plays its animator's open state when signalled open or when anything
// enters its volume, and the close state on a close signal or when something leaves.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Ref.h"
#include "game/machinery/framework/BaseMachinery.h"

namespace engine {
class Animator;
class Collider;
}  // namespace engine

namespace game {

class AnimationSwitchMachinery : public BaseMachinery {
    ENGINE_COMPONENT(AnimationSwitchMachinery)
public:
    std::string closeAction;
    std::string openAction;
    bool entryOpened = false;
    std::int32_t layer = -1;

    void OnInit(PartManager* mgr, PartEntity* pe) override;
    void Activate() override;
    void CheckMachineryValid(MachineryReport& report) override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    void ButtonMachineryOpen();
    void ButtonMachineryClose();
    // Sounds the open and close clips call from their events.
    void OnPlayOpeningMusicEffect();
    void OnPlayClosingMusicEffect();

    bool opened() const { return _opened; }

private:
    void Show(bool open);

    engine::Ref<engine::Animator> animator;
    bool _opened = false;
};

}  // namespace game
