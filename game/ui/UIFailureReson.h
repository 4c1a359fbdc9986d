// UIFailureReson: the card that says why the part failed, shown until the reset; and
// UIFailWarning: the short warning a killing mechanism shows before it fails the part.
#pragma once

#include <string>

#include "game/timing/ITimer.h"
#include "game/ui/UIBase.h"

namespace engine {
class CanvasGroup;
class Image;
class Text;
}  // namespace engine

namespace game {

class UITweenAnimationManager;

class UIFailureReson : public UIBase {
    ENGINE_COMPONENT(UIFailureReson)
public:
    std::string ChineseSprite, EnglishSprite;  // sprite references set in the template
    engine::Ref<engine::Image> _Img_Background, _Img_Reson;
    engine::Ref<engine::Text> _Txt_Reson;
    engine::Ref<engine::CanvasGroup> canvasG;
    engine::Ref<UITweenAnimationManager> animationManager;

    void Awake() override;
    void OnOpen(const UIArgs& args) override;
    void OnClose() override;
    // Takes Escape and does nothing else: the back key must not leave a failing stage.
    void OnKeyDown(int key);
};

class UIFailWarning : public UIBase {
    ENGINE_COMPONENT(UIFailWarning)
public:
    TimerHandle timer;

    // args: [reason (FailureReason), delay (float s), text (string)].
    void OnOpen(const UIArgs& args) override;
    // Closing cancels the pending failure (the stage passed or was left meanwhile).
    void OnClose() override;
    void OnDestroy() override;
};

}  // namespace game
