// The ball's mood in colour: alarmed while it touches nothing, the emotion and colour of a marked
// object while it touches one (the last one touched decides), its own colour otherwise. It drives
// the MaterialColorCurve on the ball with one curve per emotion.
#pragma once

#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Ref.h"
#include "engine/render/Color.h"
#include "engine/scene/Component.h"
#include "game/effects/MaterialColorFactor.h"

namespace engine {
struct Collision;
}

namespace game {

enum class EmotionType { Normal = 0, Anger = 1, Alarmed = 2, Happy = 3, TakeCare = 4 };

// The engine's yellow, the default of the emotion colours.
inline constexpr engine::Color kEmotionYellow{1.0f, 0.92f, 0.016f, 1.0f};

class EmotionDefine : public engine::Behaviour {
    ENGINE_COMPONENT(EmotionDefine)
public:
    engine::Color FinalColor = kEmotionYellow;
    EmotionType emotionType = EmotionType::Normal;
};

class BallEmotionController : public engine::Behaviour {
    ENGINE_COMPONENT(BallEmotionController)
public:
    std::vector<engine::AnimationCurve> Curves;
    engine::Color alarmedColor = kEmotionYellow;
    engine::Ref<MaterialColorCurve> materialColorCurve;
    int collisionCount = 0;
    int emotionCount = 0;

    // A kind with no curve of its own (a template with fewer curves) changes only the colour.
    void PlayEmotion(EmotionType type, const engine::Color& finalColor);

    void Awake() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;

private:
    void Normal();
};

}  // namespace game
