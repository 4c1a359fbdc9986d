// Toggle: an on/off switch. A click flips it and fires onValueChanged; SetIsOn from code fires it
// only when the value changes, SetIsOnWithoutNotify never. Its graphic (a check mark) is shown
// while it is on.
#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Toggle : public Selectable, public IPointerClickHandler {
    ENGINE_COMPONENT(Toggle)
public:
    bool isOn = true;
    Ref<Graphic> graphic;

    UIEvent<bool> onValueChanged;

    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);
    void OnPointerClick(PointerEventData& e) override;
    void Update() override;
};

}  // namespace engine
