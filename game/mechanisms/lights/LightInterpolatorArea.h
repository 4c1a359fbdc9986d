// LightInterpolatorArea: a trigger volume that tints a light while the current ball is inside it
// (and on "ButtonMachineryOpen"), and tints it back to its colour at initialisation when the ball
// leaves (and on "ButtonMachineryClose"). A new tint stops the one still running.
#pragma once

#include "engine/anim/Ease.h"
#include "engine/anim/Tween.h"
#include "engine/core/Ref.h"
#include "engine/render/Color.h"
#include "engine/render/Light.h"
#include "game/machinery/framework/BaseMachinery.h"

namespace game {

class LightInterpolatorArea : public BaseMachinery {
    ENGINE_COMPONENT(LightInterpolatorArea)
public:
    engine::Ref<engine::Light> targetLight;
    float duration = 0.2f;
    engine::Color targetColor = engine::Colors::white;
    engine::Ease ease = engine::Ease::Linear;
    engine::Color startColor = engine::Colors::white;
    engine::Tween lightTween;

    void OnInit(PartManager* mgr, PartEntity* pe) override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    void ButtonMachineryOpen();
    void ButtonMachineryClose();
    void TweenTo(const engine::Color& goal);

private:
    bool IsCurrentBall(engine::Collider* other) const;
};

}  // namespace game
