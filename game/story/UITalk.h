// UITalk: the talk screen. Shows the lines of one talk in the bottom bar (talker type 1) or in the
// middle box (any other type) with a typewriter reveal; a tap shows a line at once, or, once the
// line is complete and its short pause is over, goes on. Tells TalkManager when it has closed.
#pragma once

#include <string>

#include "engine/routine/Routine.h"
#include "game/data/TalkConfig.h"
#include "game/ui/UIBase.h"

namespace engine {
class Animator;
class Button;
class CanvasGroup;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class UITweenAnimationManager;

class UITalk : public UIBase {
    ENGINE_COMPONENT(UITalk)
public:
    engine::Ref<engine::Text> bottomText;
    engine::Ref<engine::Text> middleText;
    engine::Ref<engine::Button> globalButton;
    engine::Ref<engine::GameObject> skipButton;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::GameObject> middleBar;
    engine::Ref<engine::Image> imageBlur;
    engine::Ref<UITweenAnimationManager> animationManager;
    engine::Ref<UITweenAnimationManager> animationSkip;
    engine::Ref<engine::Animator> animationTalk;
    TalkConfig talkConfig;
    bool hasConfig = false;
    float talkSpeed = 0.3f;  // reveal units per second / 60
    bool skip = false;
    bool skipAvailable = true;

    // The seconds a complete line pauses before a tap can go on.
    static constexpr float kLinePause = 0.4f;

    void Awake() override;
    // [config (const TalkConfig*), speed, blur]
    void OnOpen(const UIArgs& args) override;
    void OnClose() override;
    void OnSkipClick();

private:
    engine::Routine TalkRoutine();
    engine::Routine TalkSingle(engine::Text* content, std::string text, float waitTime);
    engine::Text* GetContentTextByType(int type, const std::string& words);
    void ShowSkip(bool shown);
    void PlayDots(const char* state);

    engine::RoutineHandle _currentTalk;
    bool _closing = false;
};

}  // namespace game
