// Making tweens. Every helper answers a Tween handle to chain settings on (see Tween.h):
//
//   Tweens::Move(transform, {0, 2, 0}, 1.0f)            world position
//   Tweens::MoveY(transform, 2.0f, 1.0f)                one axis of the world position
//   Tweens::LocalMove / LocalMoveX / LocalMoveY / LocalMoveZ
//   Tweens::Rotate(transform, eulerDegrees, 1.0f)       world rotation by Euler angles (RotateMode)
//   Tweens::LocalRotate                                 local rotation by Euler angles
//   Tweens::RotateQuaternion / LocalRotateQuaternion    rotations by quaternion (spherical path)
//   Tweens::Scale(transform, {2, 2, 2}, 1.0f)           local scale (also a uniform float, or one axis)
//   Tweens::To(getter, setter, end, 1.0f)               any float, 2-, 3- or 4-vector
//   Tweens::Color(getter, setter, endColour, 1.0f)      an RGBA colour (material, light, UI element)
//   Tweens::Fade(getter, setter, endAlpha, 1.0f)        the alpha of such a colour, RGB left alone
//   Tweens::Float(from, to, 1.0f, onValue)              a value not read from anywhere
//   Tweens::DelayedCall(seconds, fn)                    a callback after a delay
//   Tweens::NewSequence()                               an empty timeline (see Sequence in Tween.h)
//
// Transform tweens target their transform (a destroyed object stops them quietly; Kill(transform)
// kills them). Getter/setter tweens have no target unless given one (SetTarget), which they should
// be whenever the setter reaches into an object that may be destroyed.
#pragma once

#include <functional>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/anim/Tween.h"

namespace engine {

class Object;
class Transform;

class Tweens {
public:
    // The ease a tween gets when none is set (and what Ease::Unset means).
    static inline Ease defaultEase = Ease::OutQuad;

    static Tween Move(Transform* t, const glm::vec3& to, float duration);
    static Tween MoveX(Transform* t, float to, float duration);
    static Tween MoveY(Transform* t, float to, float duration);
    static Tween MoveZ(Transform* t, float to, float duration);
    static Tween LocalMove(Transform* t, const glm::vec3& to, float duration);
    static Tween LocalMoveX(Transform* t, float to, float duration);
    static Tween LocalMoveY(Transform* t, float to, float duration);
    static Tween LocalMoveZ(Transform* t, float to, float duration);

    static Tween Rotate(Transform* t, const glm::vec3& eulerDegrees, float duration,
                        RotateMode mode = RotateMode::Fast);
    static Tween LocalRotate(Transform* t, const glm::vec3& eulerDegrees, float duration,
                             RotateMode mode = RotateMode::Fast);
    static Tween RotateQuaternion(Transform* t, const glm::quat& to, float duration);
    static Tween LocalRotateQuaternion(Transform* t, const glm::quat& to, float duration);

    static Tween Scale(Transform* t, const glm::vec3& to, float duration);
    static Tween Scale(Transform* t, float uniform, float duration);
    static Tween ScaleX(Transform* t, float to, float duration);
    static Tween ScaleY(Transform* t, float to, float duration);
    static Tween ScaleZ(Transform* t, float to, float duration);

    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float to,
                    float duration);
    static Tween To(std::function<glm::vec2()> getter, std::function<void(glm::vec2)> setter, glm::vec2 to,
                    float duration);
    static Tween To(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, glm::vec3 to,
                    float duration);
    static Tween To(std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter, glm::vec4 to,
                    float duration);
    static Tween Color(std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter, glm::vec4 to,
                       float duration);
    static Tween Fade(std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter, float alpha,
                      float duration);
    static Tween Float(float from, float to, float duration, std::function<void(float)> onValue);

    static Tween DelayedCall(float seconds, std::function<void()> fn, bool ignoreTimeScale = false);
    // A tween that only takes time (an interval); useful with callbacks.
    static Tween Wait(float seconds);
    static Sequence NewSequence();

    // See TweenManager.
    static int Kill(const Object* target, bool complete = false);
    static int KillAll(bool complete = false);
};

}  // namespace engine
