// On/off switches.
#include "engine/ui/Toggle.h"

#include "engine/scene/TypeBuilder.h"
#include "engine/ui/Graphic.h"

namespace engine {

ENGINE_REGISTER(Toggle, Selectable) {
    type.Field("isOn", &Toggle::isOn);
    type.Field("graphic", &Toggle::graphic);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    isOn = value;
    if (Graphic* g = graphic.Get()) g->SetEnabled(isOn);
}

void Toggle::SetIsOn(bool value) {
    bool changed = value != isOn;
    SetIsOnWithoutNotify(value);
    if (changed) onValueChanged.Invoke(isOn);
}

void Toggle::OnPointerClick(PointerEventData& e) {
    if (IsInteractable()) SetIsOn(!isOn);
}

void Toggle::Update() {
    Selectable::Update();
    // A template or code may set isOn directly: the check mark follows.
    if (Graphic* g = graphic.Get(); g && g->enabled() != isOn) g->SetEnabled(isOn);
}

}  // namespace engine
