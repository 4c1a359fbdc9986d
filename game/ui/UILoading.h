// The two full-screen covers on the System layer. UIGameLoading is the start screen: a waiting
// animation while the configuration and the archive load behind it, then a tap starts the game.
// UILoading covers a stage while it loads or restarts and shows the stage's description.
#pragma once

#include "engine/anim/Tween.h"
#include "game/ui/UIBase.h"

namespace engine {
class Button;
class CanvasGroup;
class Text;
class Transform;
}  // namespace engine

namespace game {

class TweenSequence;

class UILoading : public UIBase {
    ENGINE_COMPONENT(UILoading)
public:
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::Text> tipsText;
    engine::Ref<engine::Transform> logo;

    // Shows the logo's child for the current language ("CN" for the Chinese ones, else "EN" when
    // there is no child of the language's own code); hides the others.
    static void SelectLogoByLanguage(engine::Transform* logo);
    // Fades the group to 0 over `seconds`, then hides the screen.
    static void FadeOutAndHide(UIBase* screen, engine::CanvasGroup* group, float seconds,
                               engine::Tween& fade);

    void Awake() override;
    void OnOpen(const UIArgs& args) override;
    void OnClose() override;

private:
    engine::Tween _fade;
};

class UIGameLoading : public UIBase {
    ENGINE_COMPONENT(UIGameLoading)
public:
    std::vector<engine::Ref<TweenSequence>> seqs;  // 0 waiting loop, 1 ready
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::Button> start;
    engine::Ref<engine::Transform> logo;
    engine::Ref<engine::GameObject> noticeObj;
    bool finished = false;

    void Awake() override;
    void OnOpen(const UIArgs& args) override;
    void OnClose() override;
    // Configuration and archive are loaded: the running turn of the waiting loop speeds up and the
    // ready animation follows it.
    void LoadFinished();
    void OnTap();
    // Return or Space acts as the tap, once the screen has become interactable.
    void OnKeyDown(int key);

    // The stage a first start goes into: stage 1, or the first stage of the table when there is
    // no stage 1.
    static int FirstStageId();

private:
    void Wait();
    engine::Tween _fade;
};

}  // namespace game
