// The tween handles: each call looks its tween up by index and generation and does nothing when
// the tween is gone.
#include "engine/anim/Tween.h"

#include <cmath>
#include <limits>

#include "engine/anim/TweenCore.h"
#include "engine/anim/TweenManager.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace engine {

using detail::SequenceCore;
using detail::TweenCore;

// Generation 0 belongs to default-constructed handles, which are answered without asking the
// manager. For others the index and generation must both be resolved, so a handle does not reach a
// later tween that reuses its slot.
TweenCore* Tween::Core() const {
    if (_generation == 0) return nullptr;
    return TweenManager::Get().Resolve(_index, _generation);
}

// The control methods go through here, which is how calls on nested or killed tweens come to be
// ignored. Core alone may still give a tween whose `alive` is false, so queries that care test
// that flag themselves.
TweenCore* Tween::Root() const {
    TweenCore* c = Core();
    return c && !c->parent && c->alive ? c : nullptr;
}

// Supplies the final semicolon of the body and the return, so nothing may follow it in a setter. A
// comma outside parentheses in the body would split it into two macro arguments.
#define WITH_CORE(body)          \
    if (TweenCore* c = Core()) { \
        body;                    \
    }                            \
    return *this;

Tween& Tween::SetEase(Ease ease) {
    // The custom curve is dropped so that one from an earlier call does not stay in place beside
    // the new ease.
    WITH_CORE(c->ease = ease; c->easeCurve.reset())
}
Tween& Tween::SetEase(Ease ease, float overshootOrAmplitude, float period) {
    WITH_CORE(c->ease = ease; c->overshoot = overshootOrAmplitude; c->period = period; c->easeCurve.reset())
}
Tween& Tween::SetEase(const AnimationCurve& curve){WITH_CORE(
    c->easeCurve = std::make_shared<const AnimationCurve>(curve))} Tween& Tween::SetDelay(float seconds){
    // Negative delays become 0.
    WITH_CORE(c->delay = seconds > 0.0f ? seconds : 0.0f)} Tween& Tween::SetLoops(int loops, LoopType type) {
    // A count of 0 becomes 1 and any negative count becomes -1, the single marker for endless: -5
    // is stored as -1.
    WITH_CORE(c->loops = loops == 0 ? 1 : (loops < 0 ? -1 : loops); c->loopType = type)
}
Tween& Tween::SetRelative(bool relative){
    WITH_CORE(c->relative = relative)} Tween& Tween::SetAutoKill(bool autoKill){
    WITH_CORE(c->autoKill = autoKill)} Tween& Tween::SetUpdate(UpdateKind kind) {
    if (TweenCore* c = Core()) {
        c->kind = kind;
        // The manager has to list a root tween again because its update kind changed. A nested
        // tween is run by its sequence, so only the value is stored.
        if (!c->parent) TweenManager::Get().List(c);
    }
    return *this;
}
Tween& Tween::SetUpdate(bool ignoreTimeScale) {
    return SetUpdate(ignoreTimeScale ? UpdateKind::Unscaled : UpdateKind::Frame);
}
Tween& Tween::SetTimeScale(float scale){
    WITH_CORE(c->timeScale = scale)} Tween& Tween::SetTarget(Object* target) {
    // `hasTarget` is kept apart from the reference so that a target since destroyed can be told
    // from none ever set. Passing null clears both.
    WITH_CORE(c->target = Ref<Object>(target); c->hasTarget = target != nullptr)
}
Tween& Tween::OnStart(std::function<void()> fn){
    WITH_CORE(c->Callbacks().onStart = std::move(fn))} Tween& Tween::OnUpdate(std::function<void()> fn){
    WITH_CORE(
        c->Callbacks().onUpdate = std::move(fn))} Tween& Tween::OnStepComplete(std::function<void()> fn){
    WITH_CORE(
        c->Callbacks().onStepComplete = std::move(fn))} Tween& Tween::OnComplete(std::function<void()> fn){
    WITH_CORE(c->Callbacks().onComplete = std::move(fn))} Tween& Tween::OnKill(std::function<void()> fn){
    WITH_CORE(c->Callbacks().onKill = std::move(fn))} Tween& Tween::OnRewind(std::function<void()> fn) {
    WITH_CORE(c->Callbacks().onRewind = std::move(fn))
}

#undef WITH_CORE

void Tween::Play() {
    TweenCore* c = Root();
    if (!c) return;
    if (!c->backwards && c->atEnd) return;  // nothing left to play
    // Going backwards, a started tween at time 0 has nothing left to play. The `atEnd` test
    // exempts a tween of zero length, which can be at its end with `elapsed` still 0.
    if (c->backwards && c->startupDone && c->elapsed <= 0.0 && !c->atEnd) return;
    c->playing = true;
}

void Tween::Pause() {
    if (TweenCore* c = Root()) c->playing = false;
}

void Tween::TogglePause() {
    if (TweenCore* c = Root()) {
        if (c->playing)
            c->playing = false;
        else
            Play();
    }
}

// `epoch` goes up in the calls here that change direction or position, and not in Play, Pause or
// TogglePause.
void Tween::PlayForward() {
    if (TweenCore* c = Root()) {
        ++c->epoch;
        c->backwards = false;
        if (!c->atEnd) c->playing = true;
    }
}

void Tween::PlayBackwards() {
    if (TweenCore* c = Root()) {
        ++c->epoch;
        c->backwards = true;
        // `atEnd` is tested as well because a zero-length tween may have reached its end without
        // any elapsed time.
        if (c->elapsed > 0.0 || c->atEnd) c->playing = true;
    }
}

void Tween::Rewind() {
    TweenCore* c = Root();
    if (!c) return;
    ++c->epoch;
    // Setters and callbacks may kill tweens, this one included: freed only after this call.
    TweenManager::Get().Enter();
    // Before startup no start values have been captured, so there is nothing to write back and
    // only the counters are reset.
    if (c->startupDone) c->JumpToStart();
    c->elapsed = 0.0;
    c->atEnd = false;
    c->delayElapsed = 0.0f;
    c->backwards = false;
    c->playing = false;
    // Writing the start values may have killed the tween, in which case the rewind callback must
    // not run.
    if (c->alive) c->Fire(&detail::TweenCallbacks::onRewind);
    TweenManager::Get().Leave();
}

// The same reset as Rewind, but it plays on afterwards and does not run the rewind callback
// itself.
void Tween::Restart() {
    TweenCore* c = Root();
    if (!c) return;
    ++c->epoch;
    TweenManager::Get().Enter();
    if (c->startupDone) c->JumpToStart();
    c->elapsed = 0.0;
    c->atEnd = false;
    c->delayElapsed = 0.0f;
    c->backwards = false;
    // The jump may have run code that killed the tween, and a dead one must not be set playing.
    c->playing = c->alive;
    TweenManager::Get().Leave();
}

void Tween::Complete() {
    TweenManager::Get().CompleteCore(Root());
}

void Tween::Kill(bool complete) {
    // Core is asked first, because Root gives null for a nested tween and the warning could not be
    // told from a dead handle.
    TweenCore* c = Core();
    if (c && c->parent) {
        Log::Warning("Tween", "a tween inside a sequence is killed with its sequence, not alone");
        return;
    }
    TweenManager::Get().KillCore(Root(), complete);
}

void Tween::Goto(float seconds, bool andPlay) {
    TweenCore* c = Root();
    if (!c) return;
    ++c->epoch;
    // The delay counts as fully waited, since `seconds` is measured from after it.
    c->delayElapsed = c->delay;
    c->startFired = true;
    TweenManager::Get().Enter();
    // A zero-length tween has no positions in between, so any positive time means its end and
    // anything else its start.
    bool ok = c->duration <= 0.0f ? (seconds > 0.0f ? c->JumpToEnd(false) : c->JumpToStart())
                                  : c->MoveTo(seconds, false);
    // Callbacks run by the move may have killed the tween. Enter keeps `c` valid until Leave, so
    // `alive` can still be read here.
    if (ok && c->alive) c->playing = andPlay;
    TweenManager::Get().Leave();
}

bool Tween::IsActive() const {
    TweenCore* c = Core();
    return c && c->alive;
}
// A nested tween has no play state of its own that counts, so the outermost sequence answers for
// it.
bool Tween::IsPlaying() const {
    TweenCore* c = Core();
    if (!c || !c->alive) return false;
    while (c->parent) c = c->parent;
    return c->playing;
}
bool Tween::IsComplete() const {
    TweenCore* c = Core();
    return c && c->alive && c->atEnd;
}
bool Tween::IsBackwards() const {
    TweenCore* c = Core();
    return c && c->backwards;
}
bool Tween::IsNested() const {
    TweenCore* c = Core();
    return c && c->parent;
}
// `duration` is the length of one loop; the total covers all loops and leaves out the delay.
float Tween::Duration(bool includeLoops) const {
    TweenCore* c = Core();
    if (!c) return 0.0f;
    return includeLoops ? static_cast<float>(c->TotalDuration()) : c->duration;
}
float Tween::Elapsed(bool includeLoops) const {
    TweenCore* c = Core();
    if (!c) return 0.0f;
    if (includeLoops || c->duration <= 0.0f) return static_cast<float>(c->elapsed);
    // At the end the remainder would be 0 instead of a full loop. With loops of 0.5 s, 1.2 s
    // elapsed gives 0.2, while the end at 1.5 s gives 0.5.
    if (c->atEnd) return c->duration;
    return static_cast<float>(std::fmod(c->elapsed, static_cast<double>(c->duration)));
}
float Tween::ElapsedPercentage(bool includeLoops) const {
    TweenCore* c = Core();
    if (!c) return 0.0f;
    double total = includeLoops ? c->TotalDuration() : c->duration;
    // Without length there is nothing to divide by, so the answer is 0 or 1 depending on whether
    // the end was reached. Endless tweens answer 0 for the total.
    if (total <= 0.0) return c->atEnd ? 1.0f : 0.0f;
    if (std::isinf(total)) return 0.0f;
    return static_cast<float>(Elapsed(includeLoops) / total);
}
int Tween::CompletedLoops() const {
    TweenCore* c = Core();
    return c ? c->CompletedLoops() : 0;
}
float Tween::Delay() const {
    TweenCore* c = Core();
    return c ? c->delay : 0.0f;
}
float Tween::TimeScale() const {
    TweenCore* c = Core();
    return c ? c->timeScale : 0.0f;
}

// ----- sequences

bool Sequence::Accept(Tween& tween, const char* what) {
    TweenCore* s = Root();
    if (!s || !s->isSequence) return false;
    // Child times are fixed once the timeline has started, so additions are refused from then on.
    if (s->startupDone || s->startFired) {
        Log::WarningF("Tween", "cannot {} to a sequence that has started", what);
        return false;
    }
    TweenCore* c = tween.Core();
    if (!c || !c->alive) return false;
    // A tween has a single parent, so one already nested is refused, as is the sequence itself,
    // which would otherwise become its own child.
    if (c == s || c->parent || c->startupDone || c->startFired) {
        Log::WarningF("Tween", "cannot {} a tween that is running or already nested", what);
        return false;
    }
    return true;
}

Sequence& Sequence::Append(Tween tween) {
    if (!Accept(tween, "append")) return *this;
    auto* s = static_cast<SequenceCore*>(Root());
    s->AddChild(s->appendEnd, tween.Core());
    TweenManager::Get().List(s);
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    if (!Accept(tween, "join")) return *this;
    auto* s = static_cast<SequenceCore*>(Root());
    // The start is saved and put back around AddChild, so that several joins in a row line up with
    // the same append. If A was appended at 2 s, B and C joined after it are both placed at 2 s.
    double at = s->lastAppendStart;
    s->AddChild(at, tween.Core());
    s->lastAppendStart = at;
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, Tween tween) {
    if (!Accept(tween, "insert")) return *this;
    auto* s = static_cast<SequenceCore*>(Root());
    // An insert must not change what a later Join lines up with, so the last append start is
    // restored.
    double keep = s->lastAppendStart;
    s->AddChild(atSeconds, tween.Core());
    s->lastAppendStart = keep;
    return *this;
}

Sequence& Sequence::Prepend(Tween tween) {
    if (!Accept(tween, "prepend")) return *this;
    auto* s = static_cast<SequenceCore*>(Root());
    TweenCore* c = tween.Core();
    // The room needed is the delay plus all loops: a 0.2 s delay and two loops of 0.5 s push
    // everything back by 1.2 s. The existing entries are moved before the new child is added, or
    // it would be shifted too.
    const double shift = c->delay + c->TotalDuration();
    for (auto& ch : s->children) ch.start += shift;
    for (auto& cb : s->callbacks) cb.time += shift;
    s->appendEnd += shift;
    s->lastAppendStart += shift;
    double keepJoin = s->lastAppendStart;
    s->AddChild(0.0, c);
    s->lastAppendStart = keepJoin;
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    auto* s = static_cast<SequenceCore*>(Root());
    if (!s || !s->isSequence || s->startupDone) return *this;
    // A gap has no child of its own; it only moves the point where the next append goes. The
    // duration is recomputed so that a gap at the end counts too.
    s->appendEnd += seconds > 0.0f ? seconds : 0.0f;
    s->RecomputeDuration();
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    auto* s = static_cast<SequenceCore*>(Root());
    // Written as a negated comparison so that NaN is refused along with zero and negative values.
    if (!s || !s->isSequence || s->startupDone || !(seconds > 0.0f)) return *this;
    for (auto& ch : s->children) ch.start += seconds;
    for (auto& cb : s->callbacks) cb.time += seconds;
    s->appendEnd += seconds;
    s->lastAppendStart += seconds;
    s->RecomputeDuration();
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    auto* s = static_cast<SequenceCore*>(Root());
    if (!s || !s->isSequence || s->startupDone) return *this;
    // Placed at the current end, so it runs when everything appended before it has finished.
    s->AddCallback(s->appendEnd, std::move(fn));
    return *this;
}

// Takes a time on the timeline instead of the append position. As with the other callback and
// interval calls, a dead handle or a started sequence is ignored without a warning.
Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> fn) {
    auto* s = static_cast<SequenceCore*>(Root());
    if (!s || !s->isSequence || s->startupDone) return *this;
    s->AddCallback(atSeconds, std::move(fn));
    return *this;
}

}  // namespace engine
