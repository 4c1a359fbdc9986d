// Control states and their tints.
#include "engine/ui/Selectable.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Turns pointer events and the interactable state into a tint on a graphic. Presses set a flag,
// and Update then writes one tint: disabled wins over pressed, and pressed over normal. A press
// counts only while the control is interactable, but a release clears the flag regardless, so it
// cannot stick when the control is switched off mid-press.
ENGINE_REGISTER(Selectable, Behaviour) {
    type.Field("interactable", &Selectable::interactable);
    type.Field("targetGraphic", &Selectable::targetGraphic);
    type.Field("normalColor", &Selectable::normalColor);
    type.Field("pressedColor", &Selectable::pressedColor);
    type.Field("disabledColor", &Selectable::disabledColor);
}

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::InteractableFor(gameObject());
}

Graphic* Selectable::graphic() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    if (Graphic* g = _ownGraphic.Get(); g && !g->IsDestroying()) return g;
    Graphic* g = gameObject()->GetComponent<Graphic>();
    _ownGraphic = g;
    return g;
}

void Selectable::OnPointerDown(PointerEventData& e) {
    if (IsInteractable()) _pressed = true;
}

void Selectable::OnPointerUp(PointerEventData& e) {
    _pressed = false;
}

void Selectable::Update() {
    if (Graphic* g = graphic())
        g->stateTint = !IsInteractable() ? disabledColor : _pressed ? pressedColor : normalColor;
}

void Selectable::OnDisable() {
    _pressed = _hovered = false;
    // Update rewrites the tint on each run, so this value lasts only while Update is not running.
    if (Graphic* g = graphic()) g->stateTint = normalColor;
}

}  // namespace engine
