/*
 * Holds the nodes of the UI root and passes keys on to the screens. Awake collects the canvas,
 * camera, event system and layers, then hooks DispatchMessage into the event system as its key
 * router. A key travels from the System layer downwards until a handler sets eatKeyDown, and that
 * flag goes back to the event system as the answer.
 */
#include "game/ui/UIRoot.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/Messages.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UIMessages.h"

namespace game {

ENGINE_REGISTER(UIRoot, engine::Behaviour) {}

engine::RectTransform* UIRoot::canvas() const {
    return _canvas.Get();
}
engine::Camera* UIRoot::uiCamera() const {
    return _uiCamera.Get();
}
engine::EventSystem* UIRoot::eventSystem() const {
    return _eventSystem.Get();
}
engine::Transform* UIRoot::layer(EUILayer layer) const {
    int i = static_cast<int>(layer);
    // There are seven entries, so 6 is the last valid index; anything outside gives null.
    return i >= 0 && i < 7 ? uilayers[i].Get() : nullptr;
}

void UIRoot::Awake() {
    _canvas = engine::Ref<engine::RectTransform>(gameObject()->GetComponent<engine::RectTransform>());
    if (engine::Transform* cam = transform()->Find("UICamera"))
        _uiCamera = engine::Ref<engine::Camera>(cam->gameObject()->GetComponent<engine::Camera>());
    if (engine::Transform* es = transform()->Find("EventSystem"))
        _eventSystem =
            engine::Ref<engine::EventSystem>(es->gameObject()->GetComponent<engine::EventSystem>());
    for (int i = 0; i < 7; ++i) {
        engine::Transform* layer = transform()->Find(EUILayerName(static_cast<EUILayer>(i)));
        if (!layer)
            engine::Log::ErrorF("UI", "UI root has no layer node {}", EUILayerName(static_cast<EUILayer>(i)));
        // A missing node leaves an empty Ref, which DispatchMessage skips and layer() hands out as
        // null.
        uilayers[i] = engine::Ref<engine::Transform>(layer);
    }
    // Keys the selected control did not take go to the screens; Escape is the back key.
    if (engine::EventSystem* es = _eventSystem.Get()) {
        engine::Ref<UIRoot> self(this);
        es->SetKeyRouter([self](engine::KeyCode key) {
            return self && self->DispatchMessage(UIMessages::OnKeyDown, engine::Value(static_cast<int>(key)));
        });
    }
}

void UIRoot::OnDestroy() {
    // Unhooks the router, which would otherwise stay set for a root that is gone.
    if (engine::EventSystem* es = _eventSystem.Get()) es->SetKeyRouter(nullptr);
}

bool UIRoot::DispatchMessage(const std::string& eventName, const engine::Value& value) {
    // Cleared for each message, or a key eaten earlier would stop this one before the first
    // screen.
    eatKeyDown = false;
    for (int layer = static_cast<int>(EUILayer::System); layer >= 0 && !eatKeyDown; --layer) {
        engine::Transform* node = uilayers[layer].Get();
        if (!node) continue;
        // The last child comes first, and inactive screens are passed over. Screens without a
        // handler are allowed, hence DontRequireReceiver.
        for (int i = node->childCount() - 1; i >= 0 && !eatKeyDown; --i) {
            engine::Transform* child = node->GetChild(i);
            if (child && child->gameObject()->activeInHierarchy())
                engine::SendMessage(child->gameObject(), eventName, value,
                                    engine::SendMessageOptions::DontRequireReceiver);
        }
    }
    return eatKeyDown;
}

}  // namespace game
