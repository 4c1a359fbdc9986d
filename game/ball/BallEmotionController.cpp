/*
 * Counts the ball's contacts, and separately those with an EmotionDefine, and switches the colour
 * curve when a count reaches its edge. Enter and exit events must come in pairs for the counts to
 * hold.
 */
#include "game/ball/BallEmotionController.h"

#include "engine/anim/AnimationCurveJson.h"
#include "engine/physics/Collision.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeBuilder.h"

namespace game {

ENGINE_ENUM(EmotionType, {{"Normal", 0}, {"Anger", 1}, {"Alarmed", 2}, {"Happy", 3}, {"TakeCare", 4}});

ENGINE_REGISTER(EmotionDefine, engine::Behaviour) {
    type.Field("FinalColor", &EmotionDefine::FinalColor);
    type.Field("EmotionType", &EmotionDefine::emotionType);
}

ENGINE_REGISTER(BallEmotionController, engine::Behaviour) {
    type.Field("Curves", &BallEmotionController::Curves);
    type.Field("alarmedColor", &BallEmotionController::alarmedColor);
}

void BallEmotionController::Awake() {
    materialColorCurve = gameObject()->GetComponent<MaterialColorCurve>();
}

void BallEmotionController::Normal() {
    // Only the custom flag is dropped; the curve and colour last set stay in the component.
    if (MaterialColorCurve* curve = materialColorCurve.Get()) curve->IsCustom = false;
}

void BallEmotionController::PlayEmotion(EmotionType type, const engine::Color& finalColor) {
    MaterialColorCurve* curve = materialColorCurve.Get();
    if (!curve) return;
    auto index = static_cast<std::size_t>(type);
    if (index < Curves.size()) curve->SetCurve(Curves[index], -1.0f, 0.0f);
    curve->CustomColor = finalColor;
    curve->IsCustom = true;
}

void BallEmotionController::OnCollisionEnter(const engine::Collision& collision) {
    collisionCount += 1;
    if (auto* define = collision.gameObject ? collision.gameObject->GetComponent<EmotionDefine>() : nullptr) {
        emotionCount += 1;
        PlayEmotion(define->emotionType, define->FinalColor);
    }
    // An unmarked object resets the mood only as the first contact. Touching a plain floor while
    // still on a marked object keeps that object's emotion.
    if (collisionCount == 1 && emotionCount <= 0) Normal();
}

void BallEmotionController::OnCollisionExit(const engine::Collision& collision) {
    collisionCount -= 1;
    if (collision.gameObject && collision.gameObject->GetComponent<EmotionDefine>()) {
        emotionCount -= 1;
        // While another marked object is still touched, the emotion played last stays, even if it
        // came from the one just left.
        if (emotionCount <= 0) Normal();
    }
    // This comes after the reset above, so leaving a marked object into the air ends in alarmed,
    // not normal.
    if (collisionCount <= 0) PlayEmotion(EmotionType::Alarmed, alarmedColor);
}

}  // namespace game
