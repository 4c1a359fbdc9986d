// UIRoot: the component on the root template "_UIRoot": its canvas, UI camera, event system and
// the seven layer nodes; it routes named key messages to the shown screens, front layer first.
#pragma once

#include <array>
#include <string>

#include "engine/core/Value.h"
#include "engine/scene/Component.h"
#include "game/ui/EUILayer.h"

namespace engine {
class Camera;
class EventSystem;
class RectTransform;
}  // namespace engine

namespace game {

class UIRoot : public engine::Behaviour {
    ENGINE_COMPONENT(UIRoot)
public:
    // Set by a screen that takes the key being routed.
    bool eatKeyDown = false;

    engine::RectTransform* canvas() const;
    engine::Camera* uiCamera() const;
    engine::EventSystem* eventSystem() const;
    engine::Transform* layer(EUILayer layer) const;
    engine::Transform* bottom() const { return layer(EUILayer::Bottom); }
    engine::Transform* layer1() const { return layer(EUILayer::Layer1); }
    engine::Transform* layer2() const { return layer(EUILayer::Layer2); }
    engine::Transform* layer3() const { return layer(EUILayer::Layer3); }
    engine::Transform* top() const { return layer(EUILayer::Top); }
    engine::Transform* guide() const { return layer(EUILayer::Guide); }
    engine::Transform* system() const { return layer(EUILayer::System); }
    std::array<engine::Ref<engine::Transform>, 7> uilayers;

    void Awake() override;
    void OnDestroy() override;

    // Delivers `eventName` with `value` to every component of each active screen, from System down
    // to Bottom and within a layer from the last child to the first, until one sets eatKeyDown.
    bool DispatchMessage(const std::string& eventName, const engine::Value& value);

private:
    engine::Ref<engine::RectTransform> _canvas;
    engine::Ref<engine::Camera> _uiCamera;
    engine::Ref<engine::EventSystem> _eventSystem;
};

}  // namespace game
