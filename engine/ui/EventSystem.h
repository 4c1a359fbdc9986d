// EventSystem: routes this frame's pointer events (Input::PointerEvents) to the topmost ray-cast
// target under each pointer, and key presses to the selected object and then to whoever routes
// keys for the screens. Lives on an object of the UI root ("EventSystem"); the first enabled one
// is `current`.
//
// Per pointer (finger id): down → enter (the hit object and its ancestors), down (the first object
// up from the hit that handles it; else the press goes to the first click handler), potential
// drag; move → enter/exit as it crosses objects; once it has moved dragThreshold pixels from the
// press, begin drag on the drag handler, and a press elsewhere than the drag's object is released
// (it gets an up and no click); drag; up → up on the press, click when the press's object is
// the click handler under the pointer again, end drag, exit (a finger leaves the screen);
// cancel → cancel on the press, end drag, exit, and no click.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "engine/input/InputTypes.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventData.h"
#include "engine/ui/UISystem.h"

namespace engine {

class EventSystem : public Behaviour {
    ENGINE_COMPONENT(EventSystem)
public:
    int pixelDragThreshold = 10;

    static EventSystem* current();

    // The main loop calls this once a frame after input: the current event system processes.
    static void UpdateAll();
    // Processes this frame's pointer events and key presses.
    void Process();
    // Processes one pointer event (tests, replays); the touch count is what it says.
    void ProcessPointerEvent(const PointerEvent& event, int touchCount);
    // Routes one key press: the selected object may take it, then the key router (the UI frame).
    // Answers whether someone took it.
    bool ProcessKeyDown(KeyCode key);

    // The UI frame's key routing ("OnKeyDown" to the screens, top layer first); answers whether a
    // screen took the key.
    using KeyRouter = std::function<bool(KeyCode key)>;
    void SetKeyRouter(KeyRouter router) { _keyRouter = std::move(router); }

    GameObject* currentSelectedGameObject() const;
    void SetSelectedGameObject(GameObject* object);

    // The object under a pointer that is down, or null.
    GameObject* PointerPressOf(int pointerId) const;
    bool IsPointerOverGameObject(int pointerId = 0) const;
    int touchCount() const { return _touchCount; }

    // The object that handles T for `object`: itself or the nearest ancestor with an enabled
    // component implementing T.
    template <typename T>
    static GameObject* GetEventHandler(GameObject* object);
    // Calls `f` on every enabled T of the first object up from `object` that has one; answers it.
    template <typename T, typename F>
    static GameObject* ExecuteHierarchy(GameObject* object, F f);
    template <typename T, typename F>
    static bool Execute(GameObject* object, F f);

    void OnEnable() override;
    void OnDisable() override;

private:
    PointerEventData& DataFor(int pointerId);
    GameObject* RaycastTop(glm::vec2 position);
    void HandleEnterExit(PointerEventData& data, GameObject* newEnter);
    void Release(PointerEventData& data, GameObject* current, bool cancelled);

    std::map<int, PointerEventData> _pointers;
    Ref<GameObject> _selected;
    KeyRouter _keyRouter;
    int _touchCount = 0;
    std::vector<UIRaycastHit> _hits;
};

}  // namespace engine

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

template <typename T, typename F>
bool EventSystem::Execute(GameObject* object, F f) {
    if (!object) return false;
    bool any = false;
    // Handlers may change the component list: walk by index over a snapshot.
    std::vector<Ref<Component>> targets;
    for (auto& c : object->components())
        if (auto* t = dynamic_cast<T*>(c.get()); t && c->isActiveAndEnabled()) targets.emplace_back(c.get());
    for (auto& r : targets)
        if (Component* c = r.Get(); c && c->isActiveAndEnabled()) {
            f(*dynamic_cast<T*>(c));
            any = true;
        }
    return any;
}

template <typename T>
GameObject* EventSystem::GetEventHandler(GameObject* object) {
    for (Transform* t = object ? object->transform() : nullptr; t; t = t->parent()) {
        for (auto& c : t->gameObject()->components())
            if (dynamic_cast<T*>(c.get()) && c->isActiveAndEnabled()) return t->gameObject();
    }
    return nullptr;
}

template <typename T, typename F>
GameObject* EventSystem::ExecuteHierarchy(GameObject* object, F f) {
    GameObject* handler = GetEventHandler<T>(object);
    if (handler) Execute<T>(handler, f);
    return handler;
}

}  // namespace engine
