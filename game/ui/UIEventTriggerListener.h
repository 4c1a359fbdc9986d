// UIEventTriggerListener: forwards the UI event system's events on its object to callbacks that
// take (the object, the event data). A callback left empty is skipped. Get(object) answers the
// object's listener, adding one when it has none.
#pragma once

#include <functional>

#include "engine/scene/Component.h"
#include "engine/ui/EventData.h"

namespace game {

class UIEventTriggerListener : public engine::Behaviour,
                               public engine::IPointerClickHandler,
                               public engine::IPointerDownHandler,
                               public engine::IPointerUpHandler,
                               public engine::IPointerEnterHandler,
                               public engine::IPointerExitHandler,
                               public engine::IPointerCancelHandler,
                               public engine::ISelectHandler,
                               public engine::IDeselectHandler,
                               public engine::IInitializePotentialDragHandler,
                               public engine::IBeginDragHandler,
                               public engine::IDragHandler,
                               public engine::IEndDragHandler {
    ENGINE_COMPONENT(UIEventTriggerListener)
public:
    using Callback = std::function<void(engine::GameObject*, engine::PointerEventData*)>;
    Callback onClick, onDown, onEnter, onExit, onUp, onSelect, onUpdateSelect, onDeselect, onSubmit, onCancel,
        onEndDrag, onDrag, onBeginDrag, onInitializePotentialDrag;

    static UIEventTriggerListener* Get(engine::GameObject* object);

    void OnPointerClick(engine::PointerEventData& e) override { Call(onClick, &e); }
    void OnPointerDown(engine::PointerEventData& e) override { Call(onDown, &e); }
    void OnPointerUp(engine::PointerEventData& e) override { Call(onUp, &e); }
    void OnPointerEnter(engine::PointerEventData& e) override { Call(onEnter, &e); }
    void OnPointerExit(engine::PointerEventData& e) override { Call(onExit, &e); }
    // A lost pointer (focus gone, the system took the touch) is the cancel event.
    void OnPointerCancel(engine::PointerEventData& e) override { Call(onCancel, &e); }
    void OnSelect() override { Call(onSelect, nullptr); }
    void OnDeselect() override { Call(onDeselect, nullptr); }
    void OnInitializePotentialDrag(engine::PointerEventData& e) override {
        Call(onInitializePotentialDrag, &e);
    }
    void OnBeginDrag(engine::PointerEventData& e) override { Call(onBeginDrag, &e); }
    void OnDrag(engine::PointerEventData& e) override { Call(onDrag, &e); }
    void OnEndDrag(engine::PointerEventData& e) override { Call(onEndDrag, &e); }

private:
    void Call(const Callback& cb, engine::PointerEventData* e) {
        if (cb) cb(gameObject(), e);
    }
};

}  // namespace game
