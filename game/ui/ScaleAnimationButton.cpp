/*
 * Turns a press into a sound, a scale bounce and then onClick. Taps and presses from code both go
 * through Submit, and the running sequence doubles as the lock against repeated presses until its
 * completion callback clears it.
 */
#include "game/ui/ScaleAnimationButton.h"

#include "engine/anim/Tweens.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "game/audio/AudioManager.h"

namespace game {

ENGINE_REGISTER(ScaleAnimationButton, engine::Button) {
    type.Field("disableScale", &ScaleAnimationButton::disableScale);
    type.Field("soundName", &ScaleAnimationButton::soundName);
}

void ScaleAnimationButton::Awake() {
    scaleFirst = transform()->localScale().x;
}

void ScaleAnimationButton::OnDestroy() {
    sequence.Kill(false);
}

void ScaleAnimationButton::OnPointerClick(engine::PointerEventData&) {
    Submit();
}

void ScaleAnimationButton::Submit() {
    if (!IsInteractable()) return;
    if (disableScale) {
        PlayClickSound();
        Act();
        return;
    }
    if (sequence.IsActive()) return;
    PlayClickSound();
    engine::Transform* t = transform();
    engine::Ref<ScaleAnimationButton> self(this);
    sequence = engine::Tweens::NewSequence();
    // With a scaleFirst of 2 the scale goes to 1.8, 2.2 and back to 2; onClick waits for all three
    // steps, 0.3 in total.
    sequence.Append(engine::Tweens::Scale(t, 0.9f * scaleFirst, 0.07f))
        .Append(engine::Tweens::Scale(t, 1.1f * scaleFirst, 0.08f))
        .Append(engine::Tweens::Scale(t, scaleFirst, 0.15f));
    sequence.SetTarget(gameObject()).OnComplete([self] {
        if (!self) return;
        // Cleared before acting, so an onClick handler that calls Submit again is not turned away
        // by the finished sequence.
        self->sequence = engine::Sequence();
        self->Act();
    });
}

void ScaleAnimationButton::PlayClickSound() {
    if (!soundName.empty()) AudioManager::inst().PlayEffectMusic(soundName, false, 0.5f, 3);
}

void ScaleAnimationButton::Act() {
    onClick.Invoke();
}

}  // namespace game
