// UIJoyStick: the on-screen joystick. Wherever the finger (or the mouse) goes down on its area the
// ring appears under it; dragging beyond the dead zone pushes the ball in one of 16 screen
// directions with a strength that grows with the drag up to the ring's radius. It writes the push
// into the stage manager, which the ball controller applies each physics step.
#pragma once

#include <glm/vec2.hpp>

#include "game/ui/UIBase.h"

namespace engine {
class Camera;
class Image;
class RectTransform;
struct PointerEventData;
}  // namespace engine

namespace game {

class UIEventTriggerListener;

class UIJoyStick : public UIBase {
    ENGINE_COMPONENT(UIJoyStick)
public:
    static constexpr int angleMultiply = 4;
    static constexpr int quadrantCount = 16;
    static constexpr int quadrantAngle = 45;
    static constexpr float minRadius = 100.0f;  // dead zone, canvas units
    static constexpr float maxRadius = 250.0f;
    // Pointers that go down this close to the screen's centre tint the ring.
    static constexpr float centreTintRadius = 270.0f;

    bool dragStarted = false;
    glm::vec2 startPosition{0.0f};
    engine::Ref<engine::RectTransform> canvasTs;
    engine::Ref<engine::RectTransform> joyStickTs;    // "BackGround": the ring and its pad
    engine::Ref<engine::RectTransform> touchPointTs;  // "BackGround/TouchPoint": the knob
    engine::Ref<engine::RectTransform> arrowTs;       // "Arrow"
    engine::Ref<engine::RectTransform> circleTs;      // "BackGround/Circle": the ring's images
    engine::Ref<engine::Camera> uiCamera;
    engine::Ref<engine::Image> arrawImage;
    engine::Ref<UIEventTriggerListener> listener;
    int fingerID = -1;

    void Awake() override;
    void OnDestroy() override;
    void OnOpen(const UIArgs& args) override;
    void OnClose() override;

    void OnPointerDown(engine::PointerEventData& e);
    void OnDrag(engine::PointerEventData& e);
    void OnPointerUp(engine::PointerEventData& e);
    // Ends a drag whatever the number of touches (pause, loss of focus).
    void CancelDrag();

private:
    bool ControlPaused() const;
    void SetPush(glm::vec2 direction, float angle, bool keepAngle);
    void SetRingColor(const glm::vec4& color);
    void PlaceAtScreenPoint(glm::vec2 screenPoint);
    int _pausedId = 0, _focusId = 0, _pauseId = 0;
};

}  // namespace game
