// UIGuideArrow: shows which way to push: a finger slides from the centre along the direction
// (on unscaled time, so it moves while the game is paused) until the player pushes that way hard
// enough or the slides are done.
#pragma once

#include <functional>

#include <glm/vec2.hpp>

#include "engine/anim/Tween.h"
#include "game/ui/UIBase.h"

namespace engine {
class Camera;
class RectTransform;
}  // namespace engine

namespace game {

class UIGuideArrow : public UIBase {
    ENGINE_COMPONENT(UIGuideArrow)
public:
    static constexpr float kReach = 288.0f;
    static inline const glm::vec2 kFingerRest{64.0f, -64.0f};

    engine::Ref<engine::RectTransform> background, finger;  // set in the template
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Tween arrowTweener, fingerTweener;
    std::function<void()> onComplete;
    engine::Ref<engine::Camera> cam, uiCam;
    glm::vec2 direction{0.0f};

    void Awake() override;
    void Update() override;
    // args: [loops (int), direction (2-vector), completion callback (or none), a flag not read].
    void OnOpen(const UIArgs& args) override;
    void OnClose() override;

    // The push closes the guide: within 15 degrees of the direction and stronger than 0.8.
    static bool PushFollows(glm::vec2 push, glm::vec2 direction);
};

}  // namespace game
