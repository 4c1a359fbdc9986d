// The inside of a tween: its timing (delay, loops, direction, elapsed time), its callbacks, and
// what it animates (the virtual Startup and ApplyValue). The handles in Tween.h and the manager in
// TweenManager.h are what callers use; this header is for the animation module and for code that
// adds its own kinds of tween.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Ease.h"
#include "engine/anim/TweenTypes.h"
#include "engine/core/Ref.h"
#include "engine/core/SmallBlocks.h"

namespace engine::detail {

class SequenceCore;

// The callbacks of a tween, kept apart so that the many tweens without any stay small.
struct TweenCallbacks {
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill, onRewind;

    // Kept for the next tween when freed (engine/core/SmallBlocks.h).
    static void* operator new(std::size_t size) { return TakeSmallBlock(size); }
    static void operator delete(void* p, std::size_t size) { GiveSmallBlock(p, size); }
};
using TweenCallback = std::function<void()> TweenCallbacks::*;

class TweenCore {
public:
    virtual ~TweenCore() = default;

    // Every kind of tween is kept for the next of its size when freed (engine/core/SmallBlocks.h); the
    // virtual destructor hands the size of the kind that is freed.
    static void* operator new(std::size_t size) { return TakeSmallBlock(size); }
    static void operator delete(void* p, std::size_t size) { GiveSmallBlock(p, size); }

    std::uint64_t serial = 0;  // order of creation: kills by target go oldest first

    // ----- settings (fixed once the tween has started up, except where noted)
    float duration = 0.0f;
    float delay = 0.0f;
    int loops = 1;  // -1 without end
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::Unset;
    float overshoot = kDefaultOvershoot;
    float period = 0.0f;
    std::shared_ptr<const AnimationCurve> easeCurve;  // when set, replaces `ease`
    bool relative = false;
    bool autoKill = true;
    UpdateKind kind = UpdateKind::Frame;
    float timeScale = 1.0f;  // may change at any time
    // The object the tween animates: a destroyed target stops the tween quietly, and
    // Tweens::Kill(target) finds it.
    Ref<Object> target;
    bool hasTarget = false;

    std::unique_ptr<TweenCallbacks> cb;  // null until a callback is set

    // ----- state
    bool alive = true;  // not killed
    bool playing = true;
    bool backwards = false;
    bool startupDone = false;
    bool startFired = false;
    float delayElapsed = 0.0f;
    double elapsed = 0.0;  // time into the tween, delay excluded: 0 .. TotalDuration()
    bool atEnd = false;    // reached the end going forward (and not moved back since)
    // Bumped by the calls that move a tween or turn it round (rewind, restart, goto, complete,
    // play forward or backwards): a step that sees it change inside a callback stops there, as
    // the callback has taken over.
    unsigned epoch = 0;
    SequenceCore* parent = nullptr;
    bool isSequence = false;
    bool listed[4] = {false, false, false, false};  // in the manager's list of that update kind
    std::uint32_t slot = 0;

    // Duration of all loops; infinite for endless loops. Inside a sequence endless counts as one loop.
    double TotalDuration() const;
    int LoopsInSequence() const { return loops < 0 ? 1 : (loops == 0 ? 1 : loops); }
    bool IsEndless() const { return loops < 0 && !parent; }
    bool IsComplete() const { return atEnd; }
    int CompletedLoops() const;
    bool TargetAlive() const { return !hasTarget || static_cast<bool>(target); }

    TweenCallbacks& Callbacks() {
        if (!cb) cb = std::make_unique<TweenCallbacks>();
        return *cb;
    }
    bool Has(TweenCallback which) const { return cb && static_cast<bool>(cb.get()->*which); }
    // Runs a callback. It may replace itself (the new one is kept) or kill the tween; the core
    // stays readable until the update or call that began the work ends (TweenManager::Enter).
    void Fire(TweenCallback which) {
        if (!Has(which)) return;
        std::function<void()> fn = std::move(cb.get()->*which);
        fn();
        if (cb && !(cb.get()->*which)) cb.get()->*which = std::move(fn);
    }

    // Captures start values (first time the tween runs). False when its target is gone.
    virtual bool Startup() { return true; }
    // Sets the animated value for loop `loop` at eased progress `eased` (0 start, 1 end).
    virtual void ApplyValue(int loop, float eased) {}

    // Moves to `time` (clamped to 0..TotalDuration()), applying values at every loop boundary it
    // crosses and, when `callbacks`, running the step-complete callbacks of loops ended going
    // forward. Runs Startup first when needed; false when the target is gone.
    bool MoveTo(double time, bool callbacks);
    // Applies the value at `time` without crossing loops (no callbacks).
    void ApplyAt(double time);
    // The whole way to the end (callbacks of the loops passed) or back to the start; these also
    // serve tweens of zero length, which have no time to move through.
    bool JumpToEnd(bool callbacks);
    bool JumpToStart();
    float Eased(float t) const;

protected:
    void ApplyLoopPosition(int loop, float fraction);
};

// A timeline of tweens, intervals and callbacks. Children are owned by the sequence and never
// advance by themselves; their times are relative to the sequence's start.
class SequenceCore final : public TweenCore {
public:
    SequenceCore() {
        isSequence = true;
        ease = Ease::Linear;
    }
    struct Child {
        double start = 0.0;
        TweenCore* tween = nullptr;  // owned by the manager's slot table
        bool dead = false;
    };
    struct Callback {
        double time = 0.0;
        std::function<void()> fn;
    };
    std::vector<Child> children;  // sorted by start time (stable)
    std::vector<Callback> callbacks;
    double lastLocal = -1.0;       // local time last applied; -1 before the start
    double appendEnd = 0.0;        // where Append puts the next child
    double lastAppendStart = 0.0;  // where Join puts the next child

    void AddChild(double start, TweenCore* tween);
    void AddCallback(double time, std::function<void()> fn);
    void RecomputeDuration();

    bool Startup() override { return true; }
    void ApplyValue(int loop, float eased) override;
    // Moves the children to local time `local`; runs the callbacks it passes going forward.
    void ApplyLocal(double local);
};

}  // namespace engine::detail
