// VisibleMachinery: shows one set of objects and hides another (or the reverse) on open and close
// messages and when the ball rolls in or out.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "game/machinery/framework/BaseMachinery.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

namespace game {

class VisibleMachinery : public BaseMachinery {
    ENGINE_COMPONENT(VisibleMachinery)
public:
    bool hideMode = false;
    bool leaveUndo = false;
    std::vector<engine::Ref<engine::GameObject>> visibleObjects;
    std::vector<engine::Ref<engine::GameObject>> hideObjects;

    void Activate() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

    void ButtonMachineryOpen();
    void ButtonMachineryClose();

private:
    // Showing: the visible set active and the hidden set inactive; hiding, the reverse.
    void Show(bool show);
};

}  // namespace game
