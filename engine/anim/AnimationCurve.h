// AnimationCurve: keys (time, value, in and out tangents) evaluated as the common engines do: cubic
// Hermite between neighbouring keys, a step where a tangent is infinite, and wrap modes before the
// first key and after the last (clamp, loop, ping-pong). Used by clips, by tween eases and by any
// component that carries a curve in its template.
#pragma once

#include <limits>
#include <vector>

namespace engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;   // slope arriving at the key
    float outTangent = 0.0f;  // slope leaving the key
    Keyframe() = default;
    Keyframe(float t, float v, float in = 0.0f, float out = 0.0f)
        : time(t), value(v), inTangent(in), outTangent(out) {}
};

// Clamp holds the end value; Loop repeats the key range; PingPong repeats it back and forth.
// ClampForever behaves as Clamp for a curve (it matters only to the clips of other engines).
enum class WrapMode : int { Clamp = 0, Loop = 1, PingPong = 2, ClampForever = 3 };

inline constexpr float kInfiniteTangent = std::numeric_limits<float>::infinity();

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line from (t0, v0) to (t1, v1); a single constant value; an S-shaped ease with flat ends.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float value);
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    // The value at `time`. An empty curve reads 0; a single key reads its value everywhere.
    float Evaluate(float time) const;

    // Keeps the keys sorted by time; answers the new key's index. A key at an existing time
    // replaces nothing and answers -1, as the common engines do.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
    void MoveKey(int index, const Keyframe& key);
    void RemoveKey(int index);
    void ClearKeys() { _keys.clear(); }
    const std::vector<Keyframe>& keys() const { return _keys; }
    int length() const { return static_cast<int>(_keys.size()); }
    const Keyframe& operator[](int i) const { return _keys[static_cast<std::size_t>(i)]; }

    // Sets every tangent to the slope of its neighbouring segments (a polyline through the keys).
    void SetLinearTangents();
    // Smooth tangents: the mean slope of both neighbouring segments, flat at the ends.
    void SetSmoothTangents();

    float FirstTime() const { return _keys.empty() ? 0.0f : _keys.front().time; }
    float LastTime() const { return _keys.empty() ? 0.0f : _keys.back().time; }

    WrapMode preWrapMode = WrapMode::Clamp;
    WrapMode postWrapMode = WrapMode::Clamp;

private:
    float EvaluateInside(float time) const;
    std::vector<Keyframe> _keys;
};

}  // namespace engine
