// Curve evaluation: cubic Hermite segments with per-key tangents, wrap modes outside the keys.
#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Builds keyframe curves and reads values from them. The constructor sorts the keys by time, and
// the code that inserts or evaluates relies on that order for its binary searches. Evaluate
// answers the end value or wraps the time back into the key range, then EvaluateInside finds the
// segment and blends its two keys by their facing tangents. The tangent setters overwrite the keys
// present at the call, so a key added later keeps the tangents it came with.
AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : _keys(std::move(keys)) {
    // Stable, so keys given at the same time keep their order; unlike AddKey, this path does not
    // drop them.
    std::stable_sort(_keys.begin(), _keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    if (t0 == t1) return AnimationCurve({Keyframe(t0, v1)});
    float slope = (v1 - v0) / (t1 - t0);
    // With both facing tangents equal to the chord's slope the cubic becomes a straight line: (0,
    // 1) to (2, 5) has slope 2 and reads 3 at time 1.
    return AnimationCurve({Keyframe(t0, v0, 0.0f, slope), Keyframe(t1, v1, slope, 0.0f)});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    if (t0 == t1) return AnimationCurve({Keyframe(t0, value)});
    return AnimationCurve({Keyframe(t0, value), Keyframe(t1, value)});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    if (t0 == t1) return AnimationCurve({Keyframe(t0, v1)});
    // The tangents default to 0, which leaves 3t² - 2t³ as the blend: a quarter of the way in time
    // covers about 0.156 of the change in value.
    return AnimationCurve({Keyframe(t0, v0), Keyframe(t1, v1)});
}

int AnimationCurve::AddKey(const Keyframe& key) {
    auto it = std::lower_bound(_keys.begin(), _keys.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    // The search lands on the first key not earlier than the new one, so this single comparison is
    // enough to find a duplicate.
    if (it != _keys.end() && it->time == key.time) return -1;
    it = _keys.insert(it, key);
    return static_cast<int>(it - _keys.begin());
}

// Erases and reinserts to keep the keys sorted, so the moved key may end up at another index.
void AnimationCurve::MoveKey(int index, const Keyframe& key) {
    if (index < 0 || index >= length()) return;
    _keys.erase(_keys.begin() + index);
    AddKey(key);
}

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= length()) return;
    _keys.erase(_keys.begin() + index);
}

void AnimationCurve::SetLinearTangents() {
    const std::size_t n = _keys.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0) {
            float dt = _keys[i].time - _keys[i - 1].time;
            _keys[i].inTangent = dt > 0 ? (_keys[i].value - _keys[i - 1].value) / dt : 0.0f;
        }
        if (i + 1 < n) {
            float dt = _keys[i + 1].time - _keys[i].time;
            _keys[i].outTangent = dt > 0 ? (_keys[i + 1].value - _keys[i].value) / dt : 0.0f;
        }
    }
}

void AnimationCurve::SetSmoothTangents() {
    const std::size_t n = _keys.size();
    for (std::size_t i = 0; i < n; ++i) {
        float slope = 0.0f;
        if (i > 0 && i + 1 < n) {
            float dt = _keys[i + 1].time - _keys[i - 1].time;
            // The slope of the chord from the previous key to the next, in which the longer
            // segment counts for more: (0, 0), (1, 1), (3, 1) give the middle key 1/3.
            slope = dt > 0 ? (_keys[i + 1].value - _keys[i - 1].value) / dt : 0.0f;
        }
        _keys[i].inTangent = _keys[i].outTangent = slope;
    }
}

float AnimationCurve::EvaluateInside(float time) const {
    // The segment holding `time`: the last key at or before it.
    auto it = std::upper_bound(_keys.begin(), _keys.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    if (it == _keys.begin()) return _keys.front().value;
    // A time exactly on the last key arrives here too, because the search looks for a strictly
    // later key.
    if (it == _keys.end()) return _keys.back().value;
    const Keyframe& a = *(it - 1);
    const Keyframe& b = *it;
    float dt = b.time - a.time;
    if (dt <= 0.0f) return b.value;
    // An infinity of either sign on either facing tangent holds a's value until b's own time is
    // reached.
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;  // a step
    float t = (time - a.time) / dt;
    float t2 = t * t;
    float t3 = t2 * t;
    float h00 = 2.0f * t3 - 3.0f * t2 + 1.0f;
    float h10 = t3 - 2.0f * t2 + t;
    float h01 = -2.0f * t3 + 3.0f * t2;
    float h11 = t3 - t2;
    // Tangents are slopes per unit of time while t runs from 0 to 1, hence the factor dt.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

namespace {
// Brings `time` into [start, end] by the wrap mode; clamp modes leave it to the caller's clamp.
float Wrap(float time, float start, float end, WrapMode mode) {
    float range = end - start;
    if (range <= 0.0f) return start;
    if (mode == WrapMode::Loop) {
        float r = std::fmod(time - start, range);
        // fmod keeps the sign of its first argument: in the range 0 to 2, time -0.5 gives -0.5 and
        // becomes 1.5.
        if (r < 0.0f) r += range;
        return start + r;
    }
    if (mode == WrapMode::PingPong) {
        float r = std::fmod(time - start, 2.0f * range);
        if (r < 0.0f) r += 2.0f * range;
        // The second half of the doubled period runs backwards: in the range 0 to 2, time 3 reads
        // 4 - 3 = 1.
        return start + (r <= range ? r : 2.0f * range - r);
    }
    return std::clamp(time, start, end);
}
}  // namespace

float AnimationCurve::Evaluate(float time) const {
    if (_keys.empty()) return 0.0f;
    if (_keys.size() == 1) return _keys.front().value;
    const float start = _keys.front().time;
    const float end = _keys.back().time;
    // Times exactly on the first or last key are not wrapped, so a looping curve still reaches its
    // last value at the end.
    if (time < start) {
        if (preWrapMode == WrapMode::Loop || preWrapMode == WrapMode::PingPong)
            time = Wrap(time, start, end, preWrapMode);
        else
            return _keys.front().value;
    } else if (time > end) {
        if (postWrapMode == WrapMode::Loop || postWrapMode == WrapMode::PingPong)
            time = Wrap(time, start, end, postWrapMode);
        else
            return _keys.back().value;
    }
    return EvaluateInside(time);
}

}  // namespace engine
