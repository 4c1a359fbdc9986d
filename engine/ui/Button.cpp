// Buttons.
#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"

namespace engine {

ENGINE_REGISTER(Button, Selectable) {}
ENGINE_REGISTER(BounceButton, Button) {
    type.Field("pressedScale", &BounceButton::pressedScale);
    type.Field("duration", &BounceButton::duration);
}

void Button::OnPointerClick(PointerEventData& e) {
    Press();
}

void Button::Press() {
    // Taps and calls from code both pass here, so this one check covers them.
    if (!IsInteractable()) return;
    onClick.Invoke();
}

void BounceButton::OnPointerDown(PointerEventData& e) {
    Button::OnPointerDown(e);
    if (!IsInteractable()) return;
    // A press during the spring back keeps the first rest scale; reading the half-grown scale
    // would shrink the button a little more with each quick tap.
    if (!_hasRest) {
        _restScale = transform()->localScale().x;
        _hasRest = true;
    }
    _releaseTime = -1.0f;
    transform()->SetLocalScale(glm::vec3(_restScale * pressedScale, _restScale * pressedScale, 1.0f));
}

void BounceButton::OnPointerUp(PointerEventData& e) {
    Button::OnPointerUp(e);
    if (_hasRest) _releaseTime = 0.0f;
}

void BounceButton::Update() {
    Button::Update();
    if (!_hasRest || _releaseTime < 0.0f) return;
    _releaseTime += Time::unscaledDeltaTime;
    float t = duration > 0.0f ? std::min(_releaseTime / duration, 1.0f) : 1.0f;
    // An out-back ease: a little past full size, then settling.
    float s = 1.70158f, u = t - 1.0f;
    // k is 0 at t = 0, about 1.09 at t = 0.5 and 1 at t = 1. With a rest scale of 1 and
    // pressedScale 0.9, the scale goes 0.9, 1.009, 1.
    float k = 1.0f + (s + 1.0f) * u * u * u + s * u * u;
    float scale = _restScale * (pressedScale + (1.0f - pressedScale) * k);
    transform()->SetLocalScale(glm::vec3(scale, scale, 1.0f));
    if (t >= 1.0f) {
        transform()->SetLocalScale(glm::vec3(_restScale, _restScale, 1.0f));
        _releaseTime = -1.0f;
        // The next press reads the scale afresh, so changes made in between are kept.
        _hasRest = false;
    }
}

void BounceButton::OnDisable() {
    Button::OnDisable();
    // Cut off while pressed or springing, the button would otherwise stay at the wrong size.
    if (_hasRest) transform()->SetLocalScale(glm::vec3(_restScale, _restScale, 1.0f));
    _hasRest = false;
    _releaseTime = -1.0f;
}

}  // namespace engine
