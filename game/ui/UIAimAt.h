// UIAimAt: the aim marker a tracking gun puts over the ball before it fires: it flies in over the
// ball's screen position, follows it while turning, twinkles red before the shot and destroys
// itself after the alert time. A free-standing marker on the Layer3 node, not a screen.
#pragma once

#include <glm/vec3.hpp>

#include "engine/anim/Tween.h"
#include "engine/scene/Component.h"
#include "game/timing/ITimer.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace game {

class UIAimAt : public engine::Behaviour {
    ENGINE_COMPONENT(UIAimAt)
public:
    glm::vec3 ballWorldPos{0.0f};
    float delayfire = 0.0f;
    float destroyTime = 0.0f;
    engine::Ref<engine::Image> _Img_Aim;
    bool isAim = false;
    float delay = 0.2f;  // the fly-in time
    engine::Tween tweener, scaleTweener;
    bool isTwinkle = false;
    int checkTime = 0;  // frames counted while twinkling
    TimerHandle onceTimer;

    // A copy of `aimMarkerTemplate` under the Layer3 node marking `ballPos` for `alertTime` s.
    static UIAimAt* Create(const engine::GameObject* aimMarkerTemplate, const glm::vec3& ballPos,
                           float alertTime);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool Project(glm::vec3& local) const;
    void Aim();
};

}  // namespace game
