// LightShow: a group of pulsing lights (the MaterialColorCurve components below lightParent) that
// signals switch on and off; hideMode turns the meaning round. Every switch restarts their pulse.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Transform.h"
#include "game/effects/MaterialColorFactor.h"
#include "game/machinery/framework/BaseMachinery.h"

namespace game {

class LightShow : public BaseMachinery {
    ENGINE_COMPONENT(LightShow)
public:
    engine::Ref<engine::Transform> lightParent;
    bool hideMode = false;
    std::vector<engine::Ref<MaterialColorCurve>> curves;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void ButtonMachineryOpen();
    void ButtonMachineryClose();

private:
    void Show(bool on);
};

}  // namespace game
