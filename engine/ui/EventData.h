// What the event system hands to the UI's handlers, and the handler interfaces a component
// implements to receive pointer events on its object (or on a child that has no handler itself).
#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Ref.h"
#include "engine/input/KeyCode.h"

namespace engine {

class GameObject;

struct PointerEventData {
    int pointerId = 0;         // the finger id (the mouse is finger 0)
    glm::vec2 position{0.0f};  // screen pixels, origin bottom-left
    glm::vec2 delta{0.0f};     // since the previous event of this pointer
    glm::vec2 pressPosition{0.0f};
    double clickTime = 0.0;
    int clickCount = 0;
    int touchCount = 0;  // fingers on the screen when the event was sent
    bool dragging = false;
    bool eligibleForClick = false;
    bool useDragThreshold = true;  // a handler of potential drags may turn it off
    bool used = false;
    Ref<GameObject> pointerEnter;           // the object under the pointer (the hit graphic's)
    Ref<GameObject> pointerPress;           // the object that took the press (down or click handler)
    Ref<GameObject> rawPointerPress;        // the object hit when the pointer went down
    Ref<GameObject> pointerDrag;            // the object that takes the drag
    Ref<GameObject> pointerCurrentRaycast;  // the object hit now

    void Use() { used = true; }
};

struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct IPointerEnterHandler {
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
struct IPointerExitHandler {
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
// The pointer was lost (focus gone, the system took the touch): no up and no click follow.
struct IPointerCancelHandler {
    virtual ~IPointerCancelHandler() = default;
    virtual void OnPointerCancel(PointerEventData& e) = 0;
};
struct IInitializePotentialDragHandler {
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
struct ISelectHandler {
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};
struct IDeselectHandler {
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};
// The selected object's chance at a key before the key is routed to the screens; true takes it.
struct IKeyDownHandler {
    virtual ~IKeyDownHandler() = default;
    virtual bool OnKeyDown(KeyCode key) = 0;
};

}  // namespace engine
