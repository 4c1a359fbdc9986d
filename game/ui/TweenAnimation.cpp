/*
 * Plays tweens built from designer data, singly or as a group. An animation owns one tween handle,
 * which each play kills and replaces, so a callback must be attached after playing. A group plays
 * its listed animations and finishes through the chosen end animation or, without one, by counting
 * completions against the list's size.
 */
#include "game/ui/TweenAnimation.h"

#include "engine/scene/TypeBuilder.h"

namespace game {

ENGINE_REGISTER(TweenAnimation, engine::Behaviour) {
    type.Field("tweenData", &TweenAnimation::tweenData);
    type.Field("SeqID", &TweenAnimation::SeqID);
    type.Field("AutoPlay", &TweenAnimation::AutoPlay);
}

ENGINE_REGISTER(TweenAnimationGroup, engine::Behaviour) {
    type.Field("Animations", &TweenAnimationGroup::Animations);
    type.Field("OnEnd", &TweenAnimationGroup::OnEnd);
}

void TweenAnimation::OnEnable() {
    if (AutoPlay) PlayAnimation();
}

void TweenAnimation::OnDisable() {
    // Only self-playing tweens are killed on disabling; one started by a caller is left to that
    // caller.
    if (AutoPlay && tweener) tweener.Kill(false);
}

void TweenAnimation::OnDestroy() {
    if (tweener) tweener.Kill(false);
}

engine::Tween TweenAnimation::PlayAnimation() {
    if (tweener) tweener.Kill(false);
    tweener = tweenData.Make(gameObject(), false);
    if (tweener) tweener.SetDelay(tweenData.Delay);
    return tweener;
}

void TweenAnimation::Pause() {
    tweener.Pause();
}
void TweenAnimation::Resume() {
    tweener.Play();
}

void TweenAnimation::OnComplete(std::function<void()> callback) {
    if (!tweener) return;
    auto once = std::make_shared<std::function<void()>>(std::move(callback));
    // The tween outlives its completion and may complete again, so the callback is moved out
    // before it runs: a second completion finds it empty.
    tweener.OnComplete([once] {
        if (!*once) return;
        auto fn = std::move(*once);
        *once = nullptr;
        fn();
    });
}

void TweenAnimation::Kill(bool complete) {
    if (!tweener) return;
    tweener.Rewind();
    tweener.Kill(complete);
}

void TweenAnimationGroup::PlayAnimation() {
    completedAnimationCount = 0;
    engine::Ref<TweenAnimationGroup> self(this);
    for (auto& a : Animations) {
        TweenAnimation* anim = a.Get();
        if (!anim) continue;
        anim->PlayAnimation();
        // An animation with nothing to tween counts as done at once, or the group never ends.
        if (!OnEnd && !anim->tweener)
            ++completedAnimationCount;
        else if (!OnEnd)
            anim->OnComplete([self] {
                if (!self) return;
                if (++self->completedAnimationCount == static_cast<int>(self->Animations.size()))
                    self->Completed();
            });
    }
    if (TweenAnimation* end = OnEnd.Get()) {
        // The end animation may be outside the list: it plays with the group either way.
        bool listed = false;
        for (auto& a : Animations) listed = listed || a.Get() == end;
        // A listed end animation is already playing; starting it again would kill that tween.
        if (!listed) end->PlayAnimation();
        end->OnComplete([self] {
            if (self) self->Completed();
        });
    } else if (completedAnimationCount == static_cast<int>(Animations.size())) {
        // An empty list, 0 of 0, or one whose animations all have nothing to tween ends here at
        // once.
        Completed();
    }
}

void TweenAnimationGroup::Completed() {
    if (!OnComplete) return;
    // Cleared before the call, so the callback can set a new one for another play.
    auto fn = std::move(OnComplete);
    OnComplete = nullptr;
    fn();
}

void TweenAnimationGroup::Kill(bool complete) {
    for (auto& a : Animations)
        if (TweenAnimation* anim = a.Get()) anim->Kill(complete);
}

}  // namespace game
