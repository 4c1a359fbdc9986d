// ScaleAnimationButton: a button that bounces (shrink, overshoot, settle) before it acts, so a
// press reads as a press; a second press during the bounce is ignored.
#pragma once

#include <string>

#include "engine/anim/Tween.h"
#include "engine/ui/Button.h"

namespace game {

class ScaleAnimationButton : public engine::Button {
    ENGINE_COMPONENT(ScaleAnimationButton)
public:
    bool disableScale = false;
    std::string soundName = "ButtonSound";
    float scaleFirst = 1.0f;
    engine::Sequence sequence;

    void Awake() override;
    void OnDestroy() override;
    void OnPointerClick(engine::PointerEventData& e) override;
    // A press from code (keys, tests), animated like a tap.
    void Submit();

private:
    void Act();
    void PlayClickSound();
};

}  // namespace game
