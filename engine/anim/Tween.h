// Tween and Sequence: handles to running tweens. A handle is a small value (an index and a
// generation), safe to keep after its tween has ended: every operation on a dead handle does
// nothing and every query answers "not active". Make tweens with the helpers in Tweens.h, then
// set them up in a chain:
//
//   Tween t = Tweens::Move(transform, target, 0.5f).SetEase(Ease::InOutQuad).SetDelay(0.2f)
//                 .OnComplete([this] { Arrived(); }).OnKill([this] { Release(); });
//
// Defaults: the default ease, one loop, killed at its end (auto-kill), frame update, no delay.
// Settings take effect at the tween's first update (when it captures its start values), so a
// chain written right after creation applies in full. A tween of zero length or less reaches its
// end on its first update. A tween whose target is destroyed stops quietly: no value is written,
// no completion runs; its kill callback still runs, as for every way a tween ends.
//
// Completion and kill: on reaching the end the complete callback runs, then (with auto-kill) the
// tween is killed and its kill callback runs. Kill(false) stops it where it is; Kill(true) first
// jumps to the end (running the complete callback). The kill callback runs either way, once.
// A tween without auto-kill stays at its end, paused, and can be rewound or played backwards.
// Playing backwards to the start pauses the tween there and runs the rewind callback (not the
// complete one). Tweens inside a sequence are run by it: operations on their own handles are ignored.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Ease.h"
#include "engine/anim/TweenTypes.h"

namespace engine {

class Object;
class TweenManager;

namespace detail {
class TweenCore;
}

class Tween {
public:
    Tween() = default;

    // ----- settings
    Tween& SetEase(Ease ease);
    // overshoot for the Back eases, amplitude for Elastic (with its period).
    Tween& SetEase(Ease ease, float overshootOrAmplitude, float period = 0.0f);
    // A custom ease: the curve's key range stands for normalised time 0..1.
    Tween& SetEase(const AnimationCurve& curve);
    Tween& SetDelay(float seconds);
    // `loops` -1 loops without end; 0 counts as 1.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // The target value is an offset from the start value.
    Tween& SetRelative(bool relative = true);
    Tween& SetAutoKill(bool autoKill);
    Tween& SetUpdate(UpdateKind kind);
    Tween& SetUpdate(bool ignoreTimeScale);  // true: Unscaled, false: Frame
    Tween& SetTimeScale(float scale);        // speed factor; may change while it runs
    // Links the tween to an object: when it is destroyed the tween stops quietly, and
    // Tweens::Kill(object) kills it.
    Tween& SetTarget(Object* target);

    Tween& OnStart(std::function<void()> fn);         // first time it starts running (after the delay)
    Tween& OnUpdate(std::function<void()> fn);        // after every update that moved it
    Tween& OnStepComplete(std::function<void()> fn);  // at the end of every loop
    Tween& OnComplete(std::function<void()> fn);      // at the end of all loops
    Tween& OnKill(std::function<void()> fn);          // when it is killed, however that happens
    Tween& OnRewind(std::function<void()> fn);        // when rewound or played back to its start

    // ----- control
    void Play();  // resumes in the current direction
    void Pause();
    void TogglePause();
    void PlayForward();
    void PlayBackwards();
    // Back to the start (the delay too), paused; the rewind callback runs.
    void Rewind();
    // Back to the start and playing forward.
    void Restart();
    // Jumps to the end of all loops (not for endless tweens), running the step and complete callbacks.
    void Complete();
    void Kill(bool complete = false);
    // Jumps to `seconds` into the tween (delay excluded, loops included).
    void Goto(float seconds, bool andPlay = false);

    // ----- queries
    bool IsActive() const;  // not killed
    bool IsPlaying() const;
    bool IsComplete() const;
    bool IsBackwards() const;
    bool IsNested() const;                           // run by a sequence
    float Duration(bool includeLoops = true) const;  // infinity for endless loops
    float Elapsed(bool includeLoops = true) const;
    float ElapsedPercentage(bool includeLoops = true) const;
    int CompletedLoops() const;
    float Delay() const;
    float TimeScale() const;

    explicit operator bool() const { return IsActive(); }
    bool operator==(const Tween& other) const {
        return _index == other._index && _generation == other._generation;
    }

    detail::TweenCore* Core() const;

protected:
    friend class TweenManager;
    friend class Sequence;
    Tween(std::uint32_t index, std::uint32_t generation) : _index(index), _generation(generation) {}
    detail::TweenCore* Root() const;  // the core when it is not nested, else null
    std::uint32_t _index = 0;
    std::uint32_t _generation = 0;
};

// A timeline: tweens laid out at times, intervals and callbacks. Build it before its first update
// (children added later are refused with a warning). Tweens put in a sequence stop running by
// themselves; the sequence's delay, loops, ease (linear by default), direction and time scale
// apply to the whole timeline. Nested tweens keep their ease and loops (endless counts as one)
// and take their start values when the timeline first reaches them. Callbacks run when the
// timeline passes their time going forward.
class Sequence : public Tween {
public:
    Sequence() = default;
    explicit Sequence(const Tween& t) : Tween(t) {}

    Sequence& Append(Tween tween);  // after everything so far
    Sequence& Join(Tween tween);    // at the start of the last appended or joined
    Sequence& Insert(float atSeconds, Tween tween);
    Sequence& Prepend(Tween tween);  // at 0, pushing everything later
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float atSeconds, std::function<void()> fn);

private:
    bool Accept(Tween& tween, const char* what);
};

}  // namespace engine
