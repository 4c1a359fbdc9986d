// TweenData: the description of one screen tween that designers set in a UI template (what is
// tweened, from where to where, its ease, loops, delay and length), and the step that turns it
// into a running tween of one object.
#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/anim/Ease.h"
#include "engine/anim/Tween.h"
#include "engine/anim/TweenTypes.h"
#include "engine/scene/TypeInfo.h"

namespace engine {
class GameObject;
}

namespace game {

enum class TweenType { Move = 0, Rotation = 1, Scale = 2, Alpha = 3, Color = 4 };

struct TweenData {
    ENGINE_RECORD_TYPE(TweenData)
public:
    TweenType tweenType = TweenType::Move;
    engine::LoopType TweenLoopType = engine::LoopType::Restart;
    engine::Ease TweenEase = engine::Ease::Linear;
    int LoopCount = 1;  // 0 counts as 1
    glm::vec3 StartPosition{0.0f}, TargetPosition{0.0f};
    bool Relative = false;
    bool ApplyStart = false;
    glm::vec3 StartRotation{0.0f}, TargetRotation{0.0f};
    glm::vec3 StartScale{0.0f}, TargetScale{0.0f};
    glm::vec4 StartColor{1.0f}, TargetColor{1.0f};
    float StartAlpha = 0.0f, TargetAlpha = 0.0f;
    float Delay = 0.0f;
    float Duration = 0.0f;

    // A tween of `object` as described, with ease, relative flag, loops and no auto-kill; no delay
    // (callers add it). `textAlpha`: an Alpha tween may fall back to the object's text (sequences).
    // An inactive handle when there is nothing to tween (no object, no alpha or colour target).
    engine::Tween Make(engine::GameObject* object, bool textAlpha) const;
};

}  // namespace game
