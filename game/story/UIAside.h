// UIAside: one line said aside, in a box sized to its text, revealed like a talk line (by
// characters only in Simplified Chinese); after a short pause the first tap closes it. Tells
// TalkManager when it has closed.
#pragma once

#include <string>

#include "engine/routine/Routine.h"
#include "game/ui/UIBase.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class UITweenAnimationManager;

class UIAside : public UIBase {
    ENGINE_COMPONENT(UIAside)
public:
    engine::Ref<engine::Text> contentText;
    engine::Ref<engine::Button> backgroundButton;
    engine::Ref<engine::RectTransform> background;
    engine::Ref<engine::GameObject> skipButton;
    engine::Ref<UITweenAnimationManager> animationManager;
    engine::Ref<UITweenAnimationManager> animationSkip;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    bool skip = false;
    bool skipAvailable = true;
    float talkSpeed = 0.3f;

    void Awake() override;
    // [text id, speed, true]
    void OnOpen(const UIArgs& args) override;
    void OnClose() override;
    void OnSkipClick();

private:
    engine::Routine AsideRoutine(std::string text);
    void ShowSkip(bool shown);

    engine::RoutineHandle _routine;
    bool _closing = false;
};

}  // namespace game
