/*
 * Drives one colour property of a renderer's material by multiplying a base colour with a factor.
 * At start the material, the property and its original colour are taken; each update then writes
 * the colour scaled for the current value. The curve variant sets that value from an animation
 * curve over time and reuses the same writing step. The base colour is kept apart from the
 * material, so the scaling does not build up from frame to frame.
 */
#include "game/effects/MaterialColorFactor.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationCurveJson.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeBuilder.h"

namespace game {

ENGINE_REGISTER(MaterialColorFactor, engine::Behaviour) {
    type.Field("nameIndex", &MaterialColorFactor::nameIndex);
    type.Field("minValue", &MaterialColorFactor::minValue);
    type.Field("maxValue", &MaterialColorFactor::maxValue);
    type.Field("IsCustom", &MaterialColorFactor::IsCustom);
    type.Field("CustomColor", &MaterialColorFactor::CustomColor);
    type.Field("value", &MaterialColorFactor::value);
}

ENGINE_REGISTER(MaterialColorCurve, game::MaterialColorFactor) {
    type.Field("factorCurve", &MaterialColorCurve::factorCurve);
    type.Field("minDuration", &MaterialColorCurve::minDuration);
    type.Field("maxDuration", &MaterialColorCurve::maxDuration);
    type.Field("randomStartValue", &MaterialColorCurve::randomStartValue);
}

// Must run before ApplyFactor has any effect, as it supplies the material and colorID. The index
// is clamped, so a template's 7 is used as 3 and -1 as 0. Without a renderer the material stays
// null and updates do nothing.
void MaterialColorFactor::StartFactor() {
    auto* renderer = gameObject()->GetComponent<engine::Renderer>();
    _renderer = renderer;
    material = renderer ? renderer->material() : nullptr;
    int index = std::clamp(nameIndex, 0, 3);
    colorID = engine::Material::PropertyToID(_ColorNames[index]);
    if (material) initColor = material->GetColor(colorID);
}

// A linear blend from minValue to maxValue: with 0.5, 2 and a value of 0.5 the factor is 1.25. The
// value is not clamped, so a curve going above 1 takes the factor past maxValue.
engine::Color MaterialColorFactor::CurrentColor() const {
    float factor = minValue + (maxValue - minValue) * value;
    return (IsCustom ? CustomColor : initColor) * factor;
}

void MaterialColorFactor::FollowRendererMaterial() {
    engine::Renderer* renderer = _renderer.Get();
    if (!renderer || !material) return;
    const std::shared_ptr<engine::Material>& now = renderer->material();
    // With the same material initColor must not be read again: the property already holds a scaled
    // colour, and using it as the base would compound the factor every frame.
    if (now == material) return;
    material = now;
    if (material) initColor = material->GetColor(colorID);
}

void MaterialColorFactor::ApplyFactor() {
    FollowRendererMaterial();
    if (material) material->SetColor(colorID, CurrentColor());
}

void MaterialColorFactor::Start() {
    StartFactor();
}

void MaterialColorFactor::Update() {
    ApplyFactor();
}

// A curve given by SetCurve counts only while IsCustom is set; otherwise the template's curve is
// used. Null when that has no keys, and value then stays as it was.
const engine::AnimationCurve* MaterialColorCurve::CurrentCurve() const {
    if (IsCustom && cutomCurve) return &*cutomCurve;
    return factorCurve.length() > 0 ? &factorCurve : nullptr;
}

void MaterialColorCurve::Start() {
    float d = engine::Random::Global().Range(minDuration, maxDuration);
    // The floor keeps Update's division finite, and a random result that is not finite becomes 1
    // second.
    _duration = std::max(0.01f, std::isfinite(d) ? d : 1.0f);
    float fraction = std::min(engine::Random::Global().Range(0.0f, 1.0f), 0.9999f);
    totalTime = randomStartValue ? fraction * _duration : 0.0f;
    if (const auto* curve = CurrentCurve()) value = curve->Evaluate(totalTime);
    StartFactor();
}

void MaterialColorCurve::Update() {
    // The duration never reaches zero (see SetCurve), so the step stays finite.
    totalTime += engine::Time::deltaTime * _speed / _duration;
    if (const auto* curve = CurrentCurve()) value = curve->Evaluate(totalTime);
    ApplyFactor();
}

// A negative interval takes the curve's own length, a positive one is used as given, and 0 keeps
// the present duration. With a last key at 2, an interval of -1 and an offset of 0.25, the
// duration is 2 and play starts at time 0.5. The material gets the new colour at the next update.
void MaterialColorCurve::SetCurve(const engine::AnimationCurve& curve, float interval, float offset) {
    if (interval < 0.0f) {
        interval = curve.length() > 0 ? curve[curve.length() - 1].time : 0.0f;
        // A curve whose last key is at time 0 would make the duration 0 and every colour NaN:
        // the same floor as at start.
        _duration = std::max(0.01f, interval);
    } else if (interval > 0.0f) {
        _duration = std::max(0.01f, interval);
    } else {
        interval = _duration;
    }
    cutomCurve = curve;
    totalTime = interval * offset;
    value = curve.Evaluate(interval * offset);
}

}  // namespace game
