/*
 * Fades one light between two colours: the configured target, and the colour read from the light
 * at initialisation. Trigger events of the current ball and button messages all end in TweenTo,
 * which keeps at most one fade running.
 */
#include "game/mechanisms/lights/LightInterpolatorArea.h"

#include <algorithm>

#include "engine/anim/Tweens.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeBuilder.h"
#include "game/ball/BallEntity.h"
#include "game/machinery/framework/MachineryMessages.h"
#include "game/stage/StageManager.h"

namespace game {

ENGINE_REGISTER(LightInterpolatorArea, BaseMachinery) {
    type.Field("targetLight", &LightInterpolatorArea::targetLight);
    type.Field("duration", &LightInterpolatorArea::duration);
    type.Field("targetColor", &LightInterpolatorArea::targetColor);
    type.Field("ease", &LightInterpolatorArea::ease);
    type.Handler(MachineryMessages::ButtonMachineryOpen, &LightInterpolatorArea::ButtonMachineryOpen);
    type.Handler(MachineryMessages::ButtonMachineryClose, &LightInterpolatorArea::ButtonMachineryClose);
}

void LightInterpolatorArea::OnInit(PartManager* mgr, PartEntity* pe) {
    BaseMachinery::OnInit(mgr, pe);
    // Read once, before any fade of this component has changed the light. Without a light the
    // default white stays.
    if (engine::Light* light = targetLight.Get()) startColor = light->color;
}

bool LightInterpolatorArea::IsCurrentBall(engine::Collider* other) const {
    if (!entity() || !other) return false;
    BallEntity* ball = StageManager::HasInstance() ? StageManager::inst().currentBall() : nullptr;
    if (!ball) return false;
    // A collider attached to a rigidbody is judged by the body's object, so colliders on child
    // objects of the ball count as the ball.
    engine::Rigidbody* body = other->attachedRigidbody();
    engine::GameObject* owner = body ? body->gameObject() : other->gameObject();
    return owner == ball->gameObject();
}

void LightInterpolatorArea::OnTriggerEnter(engine::Collider* other) {
    if (IsCurrentBall(other)) TweenTo(targetColor);
}

void LightInterpolatorArea::OnTriggerExit(engine::Collider* other) {
    if (IsCurrentBall(other)) TweenTo(startColor);
}

void LightInterpolatorArea::ButtonMachineryOpen() {
    TweenTo(targetColor);
}

void LightInterpolatorArea::ButtonMachineryClose() {
    TweenTo(startColor);
}

// The getter reads the light's present colour, so an interrupted fade continues from there without
// a jump. It still takes the full duration: turned back halfway, a 0.2 second fade needs another
// 0.2 seconds.
void LightInterpolatorArea::TweenTo(const engine::Color& goal) {
    if (lightTween.IsActive()) lightTween.Kill();
    // The callbacks hold their own copy of the reference and test it on each call, so a light
    // destroyed during the fade is not touched. A negative duration is clamped to 0.
    engine::Ref<engine::Light> light = targetLight;
    if (!light) return;
    lightTween =
        OwnTween(engine::Tweens::Color([light] { return light ? light.Get()->color : engine::Color(0.0f); },
                                       [light](engine::Color c) {
                                           if (light) light.Get()->color = c;
                                       },
                                       goal, std::max(duration, 0.0f))
                     .SetEase(ease));
}

}  // namespace game
