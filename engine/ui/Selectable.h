// Selectable: the base of the controls. Interactable only when its own flag and every canvas
// group above it allow; it tints its target graphic by state (normal, pressed, disabled).
#pragma once

#include "engine/core/Ref.h"
#include "engine/render/Color.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventData.h"

namespace engine {

class Graphic;

class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
    ENGINE_COMPONENT(Selectable)
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // null: the graphic on its own object
    Color normalColor{1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool IsInteractable() const;
    void SetInteractable(bool value) { interactable = value; }
    bool isPressed() const { return _pressed; }
    Graphic* graphic() const;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override { _hovered = true; }
    void OnPointerExit(PointerEventData& e) override { _hovered = false; }
    void Update() override;  // applies the state's tint
    void OnDisable() override;

protected:
    // The graphic on its own object, found once: it stays the object's first graphic until it is
    // destroyed (components are only ever added after it), so the search is not made each frame.
    mutable Ref<Graphic> _ownGraphic;
    bool _pressed = false;
    bool _hovered = false;
};

}  // namespace engine
