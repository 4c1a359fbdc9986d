/*
 * Turns a tween description into a live tween on one object. Make first writes the start value if
 * asked, then builds the tween for the chosen type and finally applies the settings common to all
 * types. Alpha and colour tweens work through getter and setter callbacks that test their target
 * on each call, so they do nothing once it is gone.
 */
#include "game/ui/TweenData.h"

#include "engine/anim/Tweens.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

ENGINE_ENUM(TweenType, {{"Move", 0}, {"Rotation", 1}, {"Scale", 2}, {"Alpha", 3}, {"Color", 4}});

// Registered names are separate from member names: "TweenType" fills tweenType.
ENGINE_RECORD(TweenData) {
    type.Field("TweenType", &TweenData::tweenType);
    type.Field("TweenLoopType", &TweenData::TweenLoopType);
    type.Field("TweenEase", &TweenData::TweenEase);
    type.Field("LoopCount", &TweenData::LoopCount);
    type.Field("StartPosition", &TweenData::StartPosition);
    type.Field("TargetPosition", &TweenData::TargetPosition);
    type.Field("Relative", &TweenData::Relative);
    type.Field("ApplyStart", &TweenData::ApplyStart);
    type.Field("StartRotation", &TweenData::StartRotation);
    type.Field("TargetRotation", &TweenData::TargetRotation);
    type.Field("StartScale", &TweenData::StartScale);
    type.Field("TargetScale", &TweenData::TargetScale);
    type.Field("StartColor", &TweenData::StartColor);
    type.Field("TargetColor", &TweenData::TargetColor);
    type.Field("StartAlpha", &TweenData::StartAlpha);
    type.Field("TargetAlpha", &TweenData::TargetAlpha);
    type.Field("Delay", &TweenData::Delay);
    type.Field("Duration", &TweenData::Duration);
}

engine::Tween TweenData::Make(engine::GameObject* object, bool textAlpha) const {
    if (!object) return {};
    engine::Transform* t = object->transform();
    engine::Tween tween;
    switch (tweenType) {
        case TweenType::Move:
            // The start is written now, before the caller's delay runs, so the object waits at it.
            // A relative start adds to where the object stands: local x 100 with StartPosition x
            // -30 begins at 70. A further relative play adds again, from wherever the object then
            // is.
            if (ApplyStart)
                t->SetLocalPosition(Relative ? t->localPosition() + StartPosition : StartPosition);
            tween = engine::Tweens::LocalMove(t, TargetPosition, Duration);
            break;
        case TweenType::Rotation:
            // Unlike a move, rotation and scale take their start values as absolute, whatever
            // Relative says.
            if (ApplyStart) t->SetLocalEulerAngles(StartRotation);
            tween = engine::Tweens::LocalRotate(t, TargetRotation, Duration);
            break;
        case TweenType::Scale:
            if (ApplyStart) t->SetLocalScale(StartScale);
            tween = engine::Tweens::Scale(t, TargetScale, Duration);
            break;
        case TweenType::Alpha: {
            // A canvas group wins over the object's own image, so just one of them is faded.
            engine::Ref<engine::CanvasGroup> group(object->GetComponent<engine::CanvasGroup>());
            if (group) {
                if (ApplyStart) group->alpha = StartAlpha;
                tween = engine::Tweens::To([group] { return group ? group->alpha : 0.0f; },
                                           [group](float a) {
                                               if (group) group->alpha = a;
                                           },
                                           TargetAlpha, Duration);
                tween.SetTarget(group.Get());
                break;
            }
            engine::Graphic* g = object->GetComponent<engine::Image>();
            // Text is tried last, and just for callers that ask: TweenSequence does,
            // TweenAnimation does not.
            if (!g && textAlpha) g = object->GetComponent<engine::Text>();
            if (!g) return {};
            engine::Ref<engine::Graphic> graphic(g);
            if (ApplyStart) g->color.a = StartAlpha;  // keeps its own colour
            tween = engine::Tweens::Fade([graphic] { return graphic ? graphic->color : glm::vec4(0.0f); },
                                         [graphic](glm::vec4 c) {
                                             if (graphic) graphic->color = c;
                                         },
                                         TargetAlpha, Duration);
            tween.SetTarget(g);
            break;
        }
        case TweenType::Color: {
            // Asking for the Graphic base takes in images and texts alike, so textAlpha plays no
            // part here.
            engine::Graphic* g = object->GetComponent<engine::Graphic>();
            if (!g) return {};
            engine::Ref<engine::Graphic> graphic(g);
            if (ApplyStart) g->color = StartColor;
            tween = engine::Tweens::Color([graphic] { return graphic ? graphic->color : glm::vec4(0.0f); },
                                          [graphic](glm::vec4 c) {
                                              if (graphic) graphic->color = c;
                                          },
                                          TargetColor, Duration);
            tween.SetTarget(g);
            break;
        }
    }
    // Owners keep the handle after the end, to rewind or kill it, so the tween must not kill
    // itself. Only a LoopCount of 0 is changed, to 1; a negative count goes through as it is.
    tween.SetEase(TweenEase).SetRelative(Relative).SetAutoKill(false).SetLoops(LoopCount == 0 ? 1 : LoopCount,
                                                                               TweenLoopType);
    return tween;
}

}  // namespace game
