/*
 * Builds a fresh timeline on each play from the animations' data, not from their own tweeners, and
 * reports its end through onComplete. A stop may be immediate or left for the end of the running
 * loop; the killed flag carries that request from Kill to the step callback.
 */
#include "game/ui/TweenSequence.h"

#include "engine/anim/Tweens.h"
#include "engine/scene/TypeBuilder.h"

namespace game {

ENGINE_REGISTER(TweenSequence, engine::Behaviour) {
    type.Field("SeqID", &TweenSequence::SeqID);
    type.Field("AutoPlay", &TweenSequence::AutoPlay);
    type.Field("TweenLoopType", &TweenSequence::TweenLoopType);
    type.Field("LoopCount", &TweenSequence::LoopCount);
    type.Field("Animations", &TweenSequence::Animations);
}

void TweenSequence::OnEnable() {
    if (AutoPlay) Play();
}

void TweenSequence::OnDisable() {
    if (AutoPlay) Kill(false);
}

void TweenSequence::OnDestroy() {
    if (sequence) sequence.Kill(false);
}

engine::Sequence TweenSequence::Play() {
    // A stop still pending from the last run must not end this one after its first loop.
    killed = false;
    if (sequence) sequence.Kill(false);
    sequence = engine::Tweens::NewSequence();
    for (auto& a : Animations) {
        TweenAnimation* anim = a.Get();
        if (!anim) continue;
        engine::Tween t = anim->tweenData.Make(anim->gameObject(), true);
        // Delay is the place on the timeline: a single-loop tween with Delay 0.5 and Duration 1
        // runs from 0.5 s to 1.5 s.
        if (t) sequence.Insert(anim->tweenData.Delay, t);
    }
    engine::Ref<TweenSequence> self(this);
    sequence.SetAutoKill(false)
        .SetLoops(LoopCount == 0 ? 1 : LoopCount, TweenLoopType)
        .SetTarget(gameObject());
    sequence.OnComplete([self] {
        if (self) self->Finish();
    });
    sequence.OnStepComplete([self] {
        if (!self || !self->killed) return;
        self->killed = false;
        self->sequence.Rewind();
        self->sequence.Kill(false);
        self->Finish();
    });
    return sequence;
}

void TweenSequence::Finish() {
    if (!onComplete) return;
    // Emptied before the call, so the last loop's step and completion callbacks together report
    // once.
    auto fn = std::move(onComplete);
    onComplete = nullptr;
    fn();
}

void TweenSequence::PlayBackward() {
    sequence.PlayBackwards();
}
void TweenSequence::Pause() {
    sequence.Pause();
}
void TweenSequence::Resume() {
    sequence.Play();
}

void TweenSequence::Kill(bool waitStepComplete) {
    if (!sequence) return;
    if (waitStepComplete && sequence.IsPlaying()) {
        // The step callback does the rewind and kill, so the timeline keeps playing until then.
        killed = true;
        return;
    }
    sequence.Rewind();
    sequence.Kill(false);
}

float TweenSequence::timeScale() const {
    return sequence ? sequence.TimeScale() : 1.0f;
}
void TweenSequence::SetTimeScale(float scale) {
    sequence.SetTimeScale(scale);
}

}  // namespace game
