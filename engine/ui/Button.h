// Button: calls its click listeners when clicked while interactable. BounceButton also shrinks
// while pressed and springs back on release (on unscaled time, so it works in a paused game).
#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
    ENGINE_COMPONENT(Button)
public:
    UIEvent<> onClick;

    void OnPointerClick(PointerEventData& e) override;
    // A click from code, as if tapped (nothing when not interactable).
    void Press();
};

class BounceButton : public Button {
    ENGINE_COMPONENT(BounceButton)
public:
    float pressedScale = 0.9f;
    float duration = 0.12f;  // seconds back to full size

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void Update() override;
    void OnDisable() override;

private:
    float _restScale = 1.0f;
    bool _hasRest = false;
    float _releaseTime = -1.0f;  // seconds since release while springing back
};

}  // namespace engine
