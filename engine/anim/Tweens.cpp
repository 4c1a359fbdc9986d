// The tween kinds: transform placements (with the transform as target) and getter/setter values.
#include "engine/anim/Tweens.h"

#include <cmath>

#include "engine/anim/TweenCore.h"
#include "engine/anim/TweenManager.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

// Rotation and LocalRotation are interpolated as quaternions; the other five share the vector path
// of TransformTween.
enum class Place { Position, LocalPosition, LocalScale, Euler, LocalEuler, Rotation, LocalRotation };

// A transform placement; `axis` -1 for the whole vector, else the one component it moves.
class TransformTween final : public detail::TweenCore {
public:
    // Either `end` or `endRotation` counts, depending on `place`; the helpers below pass zero or
    // the identity for the other. Nothing is read from the transform here, so the tween begins
    // from wherever it stands when Startup runs.
    TransformTween(Transform* t, Place place, int axis, const glm::vec3& end, const glm::quat& endRotation,
                   RotateMode mode)
        : _transform(t), _place(place), _axis(axis), _end(end), _endRotation(endRotation), _mode(mode) {
        target = Ref<Object>(t);
        hasTarget = true;
    }

    // Reads the start value and works out what ApplyValue needs: `_targetRotation` for
    // quaternions, `_change` for vectors. `relative` and the rotate mode are folded in here and
    // not looked at again, so they must be set before. Answers false when the transform is gone.
    bool Startup() override {
        Transform* t = _transform.Get();
        if (!t) return false;
        switch (_place) {
            case Place::Position:
                _start = t->position();
                break;
            case Place::LocalPosition:
                _start = t->localPosition();
                break;
            case Place::LocalScale:
                _start = t->localScale();
                break;
            case Place::Euler:
                _start = t->eulerAngles();
                break;
            case Place::LocalEuler:
                _start = t->localEulerAngles();
                break;
            case Place::Rotation:
                _startRotation = t->rotation();
                break;
            case Place::LocalRotation:
                _startRotation = t->localRotation();
                break;
        }
        if (_place == Place::Rotation || _place == Place::LocalRotation) {
            // A relative rotation is multiplied on the right, which turns about the object's own
            // axes as they stand at the start.
            _targetRotation = relative ? _startRotation * _endRotation : _endRotation;
            return true;
        }
        glm::vec3 end = _end;
        if (_axis >= 0) {
            // Only the one component moves; the others keep their start values.
            end = _start;
            // MoveY to 2 from (1, 5, 3) gives the end (1, 2, 3) and a change of (0, -3, 0);
            // relative, it gives (1, 7, 3) and (0, 2, 0).
            end[_axis] = relative ? _start[_axis] + _end[_axis] : _end[_axis];
        } else if (relative) {
            end = _start + _end;
        }
        _change = end - _start;
        // Relative turns and FastBeyond360 keep the plain difference, so 0 to 720 stays a change
        // of 720.
        if ((_place == Place::Euler || _place == Place::LocalEuler) && !relative &&
            _mode == RotateMode::Fast) {
            // The shortest way round on each axis.
            for (int i = 0; i < 3; ++i) {
                // Whole turns are dropped from the target, then the difference is brought into
                // -180 to 180. From 350 to 10 the difference is -340, which becomes 20: the axis
                // runs on to 370 instead of turning back.
                float e = std::fmod(end[i], 360.0f);
                float c = e - _start[i];
                while (c > 180.0f) c -= 360.0f;
                while (c < -180.0f) c += 360.0f;
                _change[i] = c;
            }
        }
        return true;
    }

    // Each value is worked out from the stored start, not from the previous step, so rounding does
    // not build up. An `eased` of 0 gives the start and 1 the end of the loop. Does nothing once
    // the transform is gone.
    void ApplyValue(int loop, float eased) override {
        Transform* t = _transform.Get();
        if (!t) return;
        if (_place == Place::Rotation || _place == Place::LocalRotation) {
            // glm::slerp takes the shorter arc, so a quaternion tween turns by at most 180
            // degrees.
            glm::quat q = glm::slerp(_startRotation, _targetRotation, eased);
            if (_place == Place::Rotation)
                t->SetRotation(q);
            else
                t->SetLocalRotation(q);
            return;
        }
        float k = eased;
        // Each finished loop adds one whole change: from 0 with a change of 2, loop 1 at 0.5 gives
        // k = 1.5 and the value 3.
        if (loopType == LoopType::Incremental) k += static_cast<float>(loop);
        glm::vec3 v = _start + _change * k;
        switch (_place) {
            case Place::Position:
                // The other two components are read afresh at each step, not taken from `_start`.
                // This lets a MoveX and a MoveY run on one transform together; writing all of `v`
                // would put the other axis back to its start.
                if (_axis >= 0) {
                    glm::vec3 p = t->position();
                    p[_axis] = v[_axis];
                    v = p;
                }
                t->SetPosition(v);
                break;
            case Place::LocalPosition:
                if (_axis >= 0) {
                    glm::vec3 p = t->localPosition();
                    p[_axis] = v[_axis];
                    v = p;
                }
                t->SetLocalPosition(v);
                break;
            case Place::LocalScale:
                if (_axis >= 0) {
                    glm::vec3 s = t->localScale();
                    s[_axis] = v[_axis];
                    v = s;
                }
                t->SetLocalScale(v);
                break;
            case Place::Euler:
                t->SetEulerAngles(v);
                break;
            case Place::LocalEuler:
                t->SetLocalEulerAngles(v);
                break;
            default:
                break;
        }
    }

private:
    Ref<Transform> _transform;
    Place _place;
    int _axis;
    // `_end` is kept as it was asked for, a target or a relative amount; `_start` and `_change`
    // hold zeros until Startup fills them.
    glm::vec3 _end, _start{0.0f}, _change{0.0f};
    glm::quat _endRotation, _startRotation{1, 0, 0, 0}, _targetRotation{1, 0, 0, 0};
    RotateMode _mode;
};

// Any value read and written through functions. `fixedStart` values are not read at startup.
template <typename T>
class ValueTween final : public detail::TweenCore {
public:
    ValueTween(std::function<T()> getter, std::function<void(T)> setter, T end)
        : _get(std::move(getter)), _set(std::move(setter)), _end(end) {}
    // Has to come before Startup, which would otherwise call the getter.
    void FixStart(T start) {
        _start = start;
        _fixedStart = true;
    }
    bool Startup() override {
        if (!_fixedStart && _get) _start = _get();
        // From 3 with an `_end` of 5 the change is 2; relative, it is 5 and the value ends at 8.
        _change = (relative ? _end : _end - _start);
        return true;
    }
    void ApplyValue(int loop, float eased) override {
        float k = eased;
        if (loopType == LoopType::Incremental) k += static_cast<float>(loop);
        // Calling an empty std::function throws, so a tween without a setter writes nothing.
        if (_set) _set(_start + _change * k);
    }

private:
    std::function<T()> _get;
    std::function<void(T)> _set;
    T _end, _start{}, _change{};
    bool _fixedStart = false;
};

// Makes a vector placement and hands its ownership to the TweenManager; the caller keeps only the
// handle. A null transform adds nothing to the manager and gives a default Tween.
Tween Place3(Transform* t, Place place, int axis, const glm::vec3& v, float duration,
             RotateMode mode = RotateMode::Fast) {
    if (!t) return Tween();
    auto core = std::make_unique<TransformTween>(t, place, axis, v, glm::quat(1, 0, 0, 0), mode);
    core->duration = duration;
    return TweenManager::Get().Adopt(std::move(core));
}

// The zeros in the other components never reach the transform, because Startup reads only
// `_end[axis]`. `axis` must be 0, 1 or 2, as it indexes the vector.
Tween PlaceAxis(Transform* t, Place place, int axis, float value, float duration) {
    glm::vec3 v(0.0f);
    v[axis] = value;
    return Place3(t, place, axis, v, duration);
}

// As Place3, for the two quaternion places; the zero vector is not used by them.
Tween PlaceRotation(Transform* t, Place place, const glm::quat& q, float duration) {
    if (!t) return Tween();
    auto core = std::make_unique<TransformTween>(t, place, -1, glm::vec3(0.0f), q, RotateMode::Fast);
    core->duration = duration;
    return TweenManager::Get().Adopt(std::move(core));
}

// The To overloads name T themselves, and Fade must as well: T cannot be deduced from a lambda,
// only from a std::function.
template <typename T>
Tween MakeValue(std::function<T()> getter, std::function<void(T)> setter, T to, float duration) {
    auto core = std::make_unique<ValueTween<T>>(std::move(getter), std::move(setter), to);
    core->duration = duration;
    return TweenManager::Get().Adopt(std::move(core));
}

}  // namespace

Tween Tweens::Move(Transform* t, const glm::vec3& to, float d) {
    return Place3(t, Place::Position, -1, to, d);
}
Tween Tweens::MoveX(Transform* t, float to, float d) {
    return PlaceAxis(t, Place::Position, 0, to, d);
}
Tween Tweens::MoveY(Transform* t, float to, float d) {
    return PlaceAxis(t, Place::Position, 1, to, d);
}
Tween Tweens::MoveZ(Transform* t, float to, float d) {
    return PlaceAxis(t, Place::Position, 2, to, d);
}
Tween Tweens::LocalMove(Transform* t, const glm::vec3& to, float d) {
    return Place3(t, Place::LocalPosition, -1, to, d);
}
Tween Tweens::LocalMoveX(Transform* t, float to, float d) {
    return PlaceAxis(t, Place::LocalPosition, 0, to, d);
}
Tween Tweens::LocalMoveY(Transform* t, float to, float d) {
    return PlaceAxis(t, Place::LocalPosition, 1, to, d);
}
Tween Tweens::LocalMoveZ(Transform* t, float to, float d) {
    return PlaceAxis(t, Place::LocalPosition, 2, to, d);
}

Tween Tweens::Rotate(Transform* t, const glm::vec3& e, float d, RotateMode mode) {
    return Place3(t, Place::Euler, -1, e, d, mode);
}
Tween Tweens::LocalRotate(Transform* t, const glm::vec3& e, float d, RotateMode mode) {
    return Place3(t, Place::LocalEuler, -1, e, d, mode);
}
Tween Tweens::RotateQuaternion(Transform* t, const glm::quat& q, float d) {
    return PlaceRotation(t, Place::Rotation, q, d);
}
Tween Tweens::LocalRotateQuaternion(Transform* t, const glm::quat& q, float d) {
    return PlaceRotation(t, Place::LocalRotation, q, d);
}

Tween Tweens::Scale(Transform* t, const glm::vec3& to, float d) {
    return Place3(t, Place::LocalScale, -1, to, d);
}
Tween Tweens::Scale(Transform* t, float uniform, float d) {
    return Scale(t, glm::vec3(uniform), d);
}
Tween Tweens::ScaleX(Transform* t, float to, float d) {
    return PlaceAxis(t, Place::LocalScale, 0, to, d);
}
Tween Tweens::ScaleY(Transform* t, float to, float d) {
    return PlaceAxis(t, Place::LocalScale, 1, to, d);
}
Tween Tweens::ScaleZ(Transform* t, float to, float d) {
    return PlaceAxis(t, Place::LocalScale, 2, to, d);
}

Tween Tweens::To(std::function<float()> g, std::function<void(float)> s, float to, float d) {
    return MakeValue<float>(std::move(g), std::move(s), to, d);
}
Tween Tweens::To(std::function<glm::vec2()> g, std::function<void(glm::vec2)> s, glm::vec2 to, float d) {
    return MakeValue<glm::vec2>(std::move(g), std::move(s), to, d);
}
Tween Tweens::To(std::function<glm::vec3()> g, std::function<void(glm::vec3)> s, glm::vec3 to, float d) {
    return MakeValue<glm::vec3>(std::move(g), std::move(s), to, d);
}
Tween Tweens::To(std::function<glm::vec4()> g, std::function<void(glm::vec4)> s, glm::vec4 to, float d) {
    return MakeValue<glm::vec4>(std::move(g), std::move(s), to, d);
}
// The same tween as To with a vec4: all four channels change, alpha included.
Tween Tweens::Color(std::function<glm::vec4()> g, std::function<void(glm::vec4)> s, glm::vec4 to, float d) {
    return MakeValue<glm::vec4>(std::move(g), std::move(s), to, d);
}

// Runs a float tween on alpha alone by wrapping the colour functions. Both lambdas hold their own
// copy of `g`, since the tween outlives this call.
Tween Tweens::Fade(std::function<glm::vec4()> g, std::function<void(glm::vec4)> s, float alpha, float d) {
    // The colour is read again at each step, so a colour change made meanwhile keeps its RGB.
    auto getter = [g]() { return g ? g().a : 0.0f; };
    // Without a getter the colour written is white with the tweened alpha, which starts from 0.
    auto setter = [g, s](float a) {
        if (!s) return;
        glm::vec4 c = g ? g() : glm::vec4(1.0f);
        c.a = a;
        s(c);
    };
    return MakeValue<float>(getter, setter, alpha, d);
}

// There is no getter, so FixStart supplies the start value in its place.
Tween Tweens::Float(float from, float to, float d, std::function<void(float)> onValue) {
    auto core = std::make_unique<ValueTween<float>>(nullptr, std::move(onValue), to);
    core->FixStart(from);
    core->duration = d;
    return TweenManager::Get().Adopt(std::move(core));
}

// The waiting is done by the delay in front of a tween of zero length, and the callback runs as
// its completion. With `ignoreTimeScale` the unscaled clock counts the delay, so the call still
// comes while the time scale is 0.
Tween Tweens::DelayedCall(float seconds, std::function<void()> fn, bool ignoreTimeScale) {
    Tween t = Wait(0.0f);
    t.SetDelay(seconds).OnComplete(std::move(fn));
    if (ignoreTimeScale) t.SetUpdate(UpdateKind::Unscaled);
    return t;
}

// A plain TweenCore has a duration but none of the start or end values of the kinds above.
Tween Tweens::Wait(float seconds) {
    auto core = std::make_unique<detail::TweenCore>();
    core->duration = seconds;
    return TweenManager::Get().Adopt(std::move(core));
}

Sequence Tweens::NewSequence() {
    return Sequence(TweenManager::Get().Adopt(std::make_unique<detail::SequenceCore>()));
}

int Tweens::Kill(const Object* target, bool complete) {
    return TweenManager::Get().Kill(target, complete);
}
int Tweens::KillAll(bool complete) {
    return TweenManager::Get().KillAll(complete);
}

}  // namespace engine
