// Pointer and key routing.
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/TypeBuilder.h"

namespace engine {

// Turns pointer events and key presses into handler calls on scene objects. Process passes each
// event to ProcessPointerEvent, which ray-casts, updates that pointer's PointerEventData and runs
// the enter, press, drag or release steps. The data stays in _pointers between events, keyed by
// finger id, so a Down sets up what later Move and Up events act on. Keys go to the selected
// object first and then to the key router.
ENGINE_REGISTER(EventSystem, Behaviour) {
    type.Field("pixelDragThreshold", &EventSystem::pixelDragThreshold);
}

namespace {
// A function-local static is built on first use, so no start-up order matters. The list keeps the
// order of enabling.
std::vector<EventSystem*>& Systems() {
    static std::vector<EventSystem*> list;
    return list;
}
}  // namespace

EventSystem* EventSystem::current() {
    return Systems().empty() ? nullptr : Systems().front();
}

void EventSystem::OnEnable() {
    Systems().push_back(this);
}
void EventSystem::OnDisable() {
    auto& s = Systems();
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // Pointer state goes without up, cancel or exit calls. The selection and the key router stay.
    _pointers.clear();
}

void EventSystem::UpdateAll() {
    if (EventSystem* es = current()) es->Process();
}

void EventSystem::Process() {
    // Copied: a handler may change input (tests inject events).
    std::vector<PointerEvent> events = Input::PointerEvents();
    // Read once, so every event of this frame reports the same count even if a handler changes the
    // input.
    int touches = Input::touchCount();
    for (const PointerEvent& e : events) ProcessPointerEvent(e, touches);
    if (Input::anyKeyDown())
        for (std::size_t k = 1; k < kKeyCodeCount; ++k)
            if (Input::GetKeyDown(static_cast<KeyCode>(k))) ProcessKeyDown(static_cast<KeyCode>(k));
}

PointerEventData& EventSystem::DataFor(int pointerId) {
    // Entries outlive the release, which lets clickCount and clickTime carry over to the finger's
    // next press. Adding another pointer to a std::map leaves this reference valid.
    auto [it, added] = _pointers.try_emplace(pointerId);
    if (added) it->second.pointerId = pointerId;
    return it->second;
}

GameObject* EventSystem::RaycastTop(glm::vec2 position) {
    UISystem::Raycast(position, _hits);
    return _hits.empty() ? nullptr : _hits.front().gameObject;
}

GameObject* EventSystem::PointerPressOf(int pointerId) const {
    auto it = _pointers.find(pointerId);
    // Also null once a drag on another object has taken over the press, as that resets
    // pointerPress before the finger lifts.
    return it == _pointers.end() ? nullptr : it->second.pointerPress.Get();
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    auto it = _pointers.find(pointerId);
    return it != _pointers.end() && it->second.pointerEnter;
}

GameObject* EventSystem::currentSelectedGameObject() const {
    return _selected.Get();
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
    GameObject* old = _selected.Get();
    if (old == object) return;
    // Stored before the handlers run, so one that asks for the selection already sees the new
    // object.
    _selected = Ref<GameObject>(object);
    if (old) Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    if (object) Execute<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
}

void EventSystem::HandleEnterExit(PointerEventData& data, GameObject* newEnter) {
    GameObject* old = data.pointerEnter.Get();
    if (old == newEnter) return;
    // The deepest object both chains share keeps the pointer: it gets neither exit nor enter.
    Transform* common = nullptr;
    // Climbs from the old object until an ancestor also holds the new one. From Panel/A to Panel/B
    // this stops at Panel, so A exits and B enters. With nothing shared, common stays null and
    // both chains run up to the root.
    if (old && newEnter)
        for (Transform* t = old->transform(); t && !common; t = t->parent())
            if (newEnter->transform()->IsChildOf(t)) common = t;
    // Both chains are taken before any handler runs: a handler may destroy objects on them.
    std::vector<Ref<GameObject>> exits, enters;
    for (Transform* t = old ? old->transform() : nullptr; t && t != common; t = t->parent())
        exits.emplace_back(t->gameObject());
    for (Transform* t = newEnter ? newEnter->transform() : nullptr; t && t != common; t = t->parent())
        enters.emplace_back(t->gameObject());
    for (auto& o : exits)
        Execute<IPointerExitHandler>(o.Get(), [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
    // Set between the two loops: exit handlers still see the object being left, enter handlers the
    // new one.
    data.pointerEnter = Ref<GameObject>(newEnter);
    for (auto& o : enters)
        Execute<IPointerEnterHandler>(o.Get(), [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
}

// Ends a press for an up, a cancel or a Down that finds an old press still held. Handlers run
// before the press fields are reset, so they can still read them.
void EventSystem::Release(PointerEventData& data, GameObject* current, bool cancelled) {
    if (cancelled) {
        // pointerPress is empty when nothing took the press or a drag took it over; the object
        // first hit then stands in for it.
        GameObject* target = data.pointerPress ? data.pointerPress.Get() : data.rawPointerPress.Get();
        ExecuteHierarchy<IPointerCancelHandler>(target,
                                                [&](IPointerCancelHandler& h) { h.OnPointerCancel(data); });
    } else {
        if (GameObject* press = data.pointerPress.Get())
            Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        // Re-read: an up handler may have destroyed what was under the pointer.
        current = data.pointerCurrentRaycast.Get();
        GameObject* clickHandler = GetEventHandler<IPointerClickHandler>(current);
        // pointerPress must itself be the click handler. If a child took the down and only its
        // parent handles clicks, the two differ and no click is sent.
        if (data.pointerPress && data.pointerPress.Get() == clickHandler && data.eligibleForClick) {
            double now = Time::unscaledTime;
            // Clicks at 5.0, 5.2 and 5.6 seconds count 1, 2 and 1: the gap of 0.2 is under 0.3,
            // the gap of 0.4 is not.
            data.clickCount = now - data.clickTime < 0.3 ? data.clickCount + 1 : 1;
            data.clickTime = now;
            Execute<IPointerClickHandler>(clickHandler,
                                          [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
        }
    }
    // dragging is set only after OnBeginDrag has been sent, so an end never comes without a begin.
    if (data.pointerDrag && data.dragging)
        Execute<IEndDragHandler>(data.pointerDrag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    data.eligibleForClick = false;
    data.pointerPress.Reset();
    data.rawPointerPress.Reset();
    data.pointerDrag.Reset();
    data.dragging = false;
    // A finger that leaves the screen leaves whatever it was over.
    HandleEnterExit(data, nullptr);
}

void EventSystem::ProcessPointerEvent(const PointerEvent& event, int touchCount) {
    _touchCount = touchCount;
    PointerEventData& data = DataFor(event.fingerId);
    data.touchCount = touchCount;
    // Must come before position is overwritten. A Down gets zero because a finger can land far
    // from where it last lifted, which would read as a jump.
    data.delta = event.type == PointerEventType::Down ? glm::vec2(0.0f) : event.position - data.position;
    data.position = event.position;
    data.used = false;
    GameObject* current = RaycastTop(event.position);
    data.pointerCurrentRaycast = Ref<GameObject>(current);

    switch (event.type) {
        case PointerEventType::Down: {
            if (data.pointerPress || data.pointerDrag) Release(data, current, true);  // a lost up
            HandleEnterExit(data, current);
            data.eligibleForClick = true;
            data.dragging = false;
            // Restored on each press, before OnInitializePotentialDrag, where a handler may clear
            // it to let the first Move begin the drag.
            data.useDragThreshold = true;
            data.pressPosition = event.position;
            data.rawPointerPress = Ref<GameObject>(current);
            GameObject* press = ExecuteHierarchy<IPointerDownHandler>(
                current, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
            current = data.pointerCurrentRaycast.Get();  // handlers may destroy objects: re-read
            // Lets an object that handles clicks but not downs hold the press, which Release needs
            // to match the click.
            if (!press) press = GetEventHandler<IPointerClickHandler>(current);
            data.pointerPress = Ref<GameObject>(press);
            // Selection follows presses: what was pressed (or nothing) becomes selected.
            SetSelectedGameObject(GetEventHandler<ISelectHandler>(current));
            current = data.pointerCurrentRaycast.Get();
            GameObject* drag = GetEventHandler<IDragHandler>(current);
            data.pointerDrag = Ref<GameObject>(drag);
            if (drag)
                Execute<IInitializePotentialDragHandler>(
                    drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
            break;
        }
        case PointerEventType::Move: {
            HandleEnterExit(data, current);
            GameObject* drag = data.pointerDrag.Get();
            if (!drag) break;
            if (!data.dragging) {
                glm::vec2 d = event.position - data.pressPosition;
                float t = static_cast<float>(pixelDragThreshold);
                // Compares squares, measured from the press and not from the last event, so slow
                // moves add up. With a threshold of 10, an offset of (6, 8) gives 100 and starts
                // the drag; (6, 7) gives 85 and does not.
                if (!data.useDragThreshold || d.x * d.x + d.y * d.y >= t * t) {
                    Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
                    data.dragging = true;
                    // When the press and the drag share one object, the press is kept, and lifting
                    // over it can still click.
                    if (data.pointerPress && data.pointerPress.Get() != drag) {
                        // The drag takes over: the press ends without a click.
                        Execute<IPointerUpHandler>(data.pointerPress.Get(),
                                                   [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
                        data.eligibleForClick = false;
                        data.pointerPress.Reset();
                    }
                }
            }
            // Not an else: the Move that begins a drag also sends its first OnDrag. pointerDrag is
            // read again because the begin handler may have destroyed it.
            if (data.dragging && data.pointerDrag)
                Execute<IDragHandler>(data.pointerDrag.Get(), [&](IDragHandler& h) { h.OnDrag(data); });
            break;
        }
        case PointerEventType::Up:
            Release(data, current, false);
            break;
        case PointerEventType::Cancel:
            Release(data, current, true);
            break;
    }
}

bool EventSystem::ProcessKeyDown(KeyCode key) {
    if (GameObject* selected = _selected.Get()) {
        bool taken = false;
        // The call stands left of the || so that each handler on the object gets the key, even
        // after one has taken it.
        Execute<IKeyDownHandler>(selected, [&](IKeyDownHandler& h) { taken = h.OnKeyDown(key) || taken; });
        if (taken) return true;
    }
    return _keyRouter ? _keyRouter(key) : false;
}

}  // namespace engine
