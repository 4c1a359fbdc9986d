/*
 * Collects the curve components below a parent once, then activates or deactivates their objects
 * together on enable, disable and button messages.
 */
#include "game/mechanisms/lights/LightShow.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/TypeBuilder.h"
#include "game/machinery/framework/MachineryMessages.h"

namespace game {

ENGINE_REGISTER(LightShow, BaseMachinery) {
    type.Field("lightParent", &LightShow::lightParent);
    type.Field("hideMode", &LightShow::hideMode);
    type.Handler(MachineryMessages::ButtonMachineryOpen, &LightShow::ButtonMachineryOpen);
    type.Handler(MachineryMessages::ButtonMachineryClose, &LightShow::ButtonMachineryClose);
}

// Runs before the first Show, which works on this list. Curves added below the parent later are
// not picked up.
void LightShow::Awake() {
    BaseMachinery::Awake();
    curves.clear();
    if (engine::Transform* parent = lightParent.Get())
        for (MaterialColorCurve* curve :
             parent->gameObject()->GetComponentsInChildren<MaterialColorCurve>(true))
            curves.emplace_back(curve);
}

void LightShow::Show(bool open) {
    // With hideMode set, open gives inactive and close gives active.
    bool active = open != hideMode;
    for (auto& ref : curves)
        if (MaterialColorCurve* curve = ref.Get()) {
            curve->gameObject()->SetActive(active);
            // Restarts the curve even when its active state did not change, which keeps the group
            // in step.
            curve->ResetTime();
        }
}

void LightShow::OnEnable() {
    BaseMachinery::OnEnable();
    Show(true);
}
void LightShow::OnDisable() {
    BaseMachinery::OnDisable();
    Show(false);
}
void LightShow::ButtonMachineryOpen() {
    Show(true);
}
void LightShow::ButtonMachineryClose() {
    Show(false);
}

}  // namespace game
