// ExpansionMachinery: a part that its animator expands and folds back on signals.
#pragma once

#include "engine/core/Ref.h"
#include "game/machinery/framework/UniversalMachinery.h"

namespace engine {
class Animator;
}

namespace game {

class ExpansionMachinery : public UniversalMachinery {
    ENGINE_COMPONENT(ExpansionMachinery)
public:
    void OnInit(PartManager* mgr, PartEntity* pe) override;
    void ResetAsync() override;
    void ButtonMachineryOpen();
    void ButtonMachineryClose();

private:
    engine::Ref<engine::Animator> _animator;
};

}  // namespace game
