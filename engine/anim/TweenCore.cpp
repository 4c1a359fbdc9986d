// Tween timing: loops, yoyo, boundaries crossed in one step, and the sequence timeline.
#include "engine/anim/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::detail {

namespace {
// A step that crosses more loop boundaries than this skips the older ones (their values and
// step callbacks): only a tween of absurdly short loops can get there.
constexpr double kMaxBoundariesPerStep = 1000.0;
}  // namespace

// Zero length is tested before endless, so a tween with duration 0 and loops -1 answers 0, not
// infinity. Otherwise the result is duration times loops: 0.5 with 3 loops gives 1.5.
double TweenCore::TotalDuration() const {
    if (duration <= 0.0f) return 0.0;
    if (loops < 0 && !parent) return std::numeric_limits<double>::infinity();
    return static_cast<double>(duration) * LoopsInSequence();
}

// A zero-length tween has no elapsed time to divide, so only atEnd tells whether its loops are
// done. Otherwise whole durations are counted: elapsed 1.2 at duration 0.5 gives 2.
int TweenCore::CompletedLoops() const {
    if (duration <= 0.0f) return atEnd ? LoopsInSequence() : 0;
    int n = static_cast<int>(std::floor(elapsed / duration));
    if (loops > 0 && n > loops) n = loops;
    return n;
}

float TweenCore::Eased(float t) const {
    if (easeCurve && easeCurve->length() > 0) {
        // Progress is stretched over the curve's own key range, which need not be 0..1: with keys
        // from 2 to 6, t = 0.25 samples the curve at 3.
        float a = easeCurve->FirstTime(), b = easeCurve->LastTime();
        return easeCurve->Evaluate(a + (b - a) * t);
    }
    return EaseValue(ease, t, overshoot, period);
}

void TweenCore::ApplyLoopPosition(int loop, float fraction) {
    float t = fraction;
    // Odd yoyo loops are mirrored before easing, so the way back retraces the same eased values:
    // loop 1 at fraction 0.25 is eased at 0.75.
    if (loopType == LoopType::Yoyo && (loop & 1)) t = 1.0f - t;
    ApplyValue(loop, Eased(t));
}

void TweenCore::ApplyAt(double time) {
    const double total = TotalDuration();
    if (duration <= 0.0f) {
        ApplyLoopPosition(LoopsInSequence() - 1, atEnd ? 1.0f : 0.0f);
        return;
    }
    // Without this case the end would fall into a loop past the last one: duration 2 with 3 loops
    // at time 6 would give loop 3 at fraction 0 instead of loop 2 at fraction 1.
    if (time >= total) {
        ApplyLoopPosition(LoopsInSequence() - 1, 1.0f);
        return;
    }
    double loop = std::floor(time / duration);
    double frac = (time - loop * duration) / duration;
    ApplyLoopPosition(static_cast<int>(loop), static_cast<float>(frac));
}

bool TweenCore::JumpToEnd(bool callbacks) {
    if (duration > 0.0f) {
        if (IsEndless()) return true;  // an endless tween has no end to jump to
        return MoveTo(TotalDuration(), callbacks);
    }
    if (!startupDone) {
        if (!Startup()) return false;
        startupDone = true;
    }
    ApplyLoopPosition(LoopsInSequence() - 1, 1.0f);
    // Set before the callback, so that IsComplete and CompletedLoops already report the end inside
    // it.
    atEnd = true;
    if (callbacks) Fire(&TweenCallbacks::onStepComplete);
    return true;
}

bool TweenCore::JumpToStart() {
    if (duration > 0.0f) return MoveTo(0.0, false);
    if (!startupDone) return true;  // never applied: nothing to undo
    ApplyLoopPosition(0, 0.0f);
    atEnd = false;
    return true;
}

// Walks the loop boundaries between the current time and `to`, then applies the final position.
// True only means that Startup did not fail: a callback may have killed or redirected the tween,
// so callers check `alive` and `epoch` themselves. When `to` equals the current time, no value is
// applied.
bool TweenCore::MoveTo(double to, bool callbacks) {
    if (!startupDone) {
        if (!Startup()) return false;
        startupDone = true;
    }
    if (duration <= 0.0f) return to > 0.0 ? JumpToEnd(callbacks) : JumpToStart();
    const double total = TotalDuration();
    const double d = duration;
    to = std::clamp(to, 0.0, total);
    const double from = elapsed;
    const unsigned startEpoch = epoch;
    if (to > from) {
        // The boundary at `from` is excluded and the one at `to` included, so two steps in a row
        // never count the same one twice. With duration 2, going from 3 to 7 gives k = 2 and 3,
        // the boundaries at times 4 and 6.
        double firstK = std::floor(from / d) + 1.0;
        double lastK = std::floor(to / d);
        if (lastK - firstK > kMaxBoundariesPerStep) firstK = lastK - kMaxBoundariesPerStep;
        bool onBoundary = false;
        for (double k = firstK; k <= lastK; k += 1.0) {
            const double b = k * d;
            ApplyLoopPosition(static_cast<int>(k) - 1, 1.0f);
            // Stored before the callback runs, so that the callback sees the tween at this
            // boundary, and a move it makes starts from here.
            elapsed = b;
            if (b >= total) atEnd = true;
            if (callbacks && Has(&TweenCallbacks::onStepComplete)) {
                Fire(&TweenCallbacks::onStepComplete);
                // Nothing may be written after this point: the callback may have set elapsed and
                // atEnd itself.
                if (!alive || epoch != startEpoch) return true;
            }
            // A step that stops exactly on a boundary keeps the end value of the loop just
            // finished. ApplyAt would take that time as fraction 0 of the next loop and snap a
            // restarting tween back.
            onBoundary = b == to;
            // Restart and yoyo loops begin again from their start (Incremental from the end,
            // which is the same value).
            if (b < total && b < to) ApplyLoopPosition(static_cast<int>(k), 0.0f);
        }
        elapsed = to;
        if (!onBoundary) ApplyAt(to);
        if (to >= total) atEnd = true;
    } else if (to < from) {
        atEnd = false;
        // The mirror of the forward walk: with duration 2, going from 7 to 3 gives k = 3, then 2.
        // The walk stops at k = 1, since time 0 is the tween's start and not a border between two
        // loops.
        double firstK = std::ceil(from / d) - 1.0;
        double lastK = std::max(1.0, std::ceil(to / d));
        if (firstK - lastK > kMaxBoundariesPerStep) firstK = lastK + kMaxBoundariesPerStep;
        for (double k = firstK; k >= lastK; k -= 1.0) {
            ApplyLoopPosition(static_cast<int>(k), 0.0f);
            ApplyLoopPosition(static_cast<int>(k) - 1, 1.0f);
            elapsed = k * d;
        }
        elapsed = to;
        ApplyAt(to);
    }
    return true;
}

// ----- sequences

void SequenceCore::AddChild(double start, TweenCore* tween) {
    // Must come before TotalDuration is asked below: without a parent an endless tween answers
    // infinity, which would make the whole sequence infinitely long.
    tween->parent = this;
    Child c;
    // The delay becomes part of the start time, because the sequence moves its children with
    // MoveTo, which ignores `delay`.
    c.start = std::max(0.0, start + tween->delay);
    c.tween = tween;
    // upper_bound places the child after those with an equal start, so ties keep the order in
    // which they were added.
    auto it = std::upper_bound(children.begin(), children.end(), c.start,
                               [](double s, const Child& ch) { return s < ch.start; });
    children.insert(it, c);
    lastAppendStart = c.start;
    appendEnd = std::max(appendEnd, c.start + tween->TotalDuration());
    RecomputeDuration();
}

void SequenceCore::AddCallback(double time, std::function<void()> fn) {
    Callback cb;
    cb.time = std::max(0.0, time);
    cb.fn = std::move(fn);
    auto it = std::upper_bound(callbacks.begin(), callbacks.end(), cb.time,
                               [](double t, const Callback& c) { return t < c.time; });
    callbacks.insert(it, std::move(cb));
    // A late callback lengthens the sequence but leaves appendEnd alone, so it does not shift
    // where the next appended child goes.
    RecomputeDuration();
}

void SequenceCore::RecomputeDuration() {
    double end = appendEnd;
    for (const Child& c : children) end = std::max(end, c.start + c.tween->TotalDuration());
    for (const Callback& c : callbacks) end = std::max(end, c.time);
    duration = static_cast<float>(end);
}

// A sequence animates its own local time: eased 0.25 of a 4 second sequence is local time 1. The
// loop index is unused, so each loop replays the same timeline.
void SequenceCore::ApplyValue(int loop, float eased) {
    ApplyLocal(static_cast<double>(eased) * duration);
}

void SequenceCore::ApplyLocal(double local) {
    const bool forward = local >= lastLocal;
    if (forward) {
        for (Child& ch : children) {
            TweenCore* c = ch.tween;
            if (ch.dead || !c->alive) continue;
            const double ct = local - ch.start;
            if (ct < 0.0 && !c->startupDone) continue;  // not reached yet
            if (!c->TargetAlive()) {
                ch.dead = true;  // its object is gone: it stops quietly
                continue;
            }
            const double total = c->TotalDuration();
            const double cl = std::clamp(ct, 0.0, total);
            const bool reachesEnd = ct >= total;
            // A child already in place is skipped, so a finished one does not repeat onUpdate and
            // onComplete at each step. The atEnd comparison matters for zero-length children,
            // whose elapsed stays 0 before and after they run.
            if (c->startupDone && cl == c->elapsed && reachesEnd == c->atEnd) continue;
            if (!c->startFired && ct >= 0.0) {
                c->startFired = true;
                c->Fire(&TweenCallbacks::onStart);
                if (!alive) return;
            }
            // The end goes through JumpToEnd because a zero-length child has cl = 0, which MoveTo
            // would take as a jump to the start.
            bool ok = reachesEnd ? c->JumpToEnd(true) : c->MoveTo(cl, true);
            if (!ok) {
                ch.dead = true;
                continue;
            }
            if (!alive) return;
            c->Fire(&TweenCallbacks::onUpdate);
            if (reachesEnd) c->Fire(&TweenCallbacks::onComplete);
            if (!alive) return;
        }
        for (std::size_t i = 0; i < callbacks.size(); ++i) {
            const Callback& cb = callbacks[i];
            // The window excludes lastLocal and includes `local`: a callback at 1.0 runs in the
            // step from 0.4 to 1.0 and not again in the next. Starting lastLocal at -1 lets
            // callbacks at time 0 run.
            if (lastLocal < cb.time && cb.time <= local && cb.fn) {
                cb.fn();
                if (!alive) return;
            }
        }
        lastLocal = local;
    } else {
        // Latest child first, so that when several animate the same value, the earliest one writes
        // last and its start value remains.
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            TweenCore* c = it->tween;
            if (it->dead || !c->alive || !c->startupDone) continue;
            if (!c->TargetAlive()) {
                it->dead = true;
                continue;
            }
            const double ct = local - it->start;
            const double cl = std::clamp(ct, 0.0, c->TotalDuration());
            if (cl == c->elapsed && !c->atEnd && c->duration > 0.0f) continue;
            if (ct <= 0.0)
                c->JumpToStart();
            else
                c->MoveTo(cl, false);
        }
        // Back at the start, the callbacks at time 0 are due again.
        lastLocal = local <= 0.0 ? -1.0 : local;
    }
}

}  // namespace engine::detail
