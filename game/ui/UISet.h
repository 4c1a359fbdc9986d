// UISet: the in-game menu the HUD's menu button opens over a stage. Back to the game, back to the
// chapter screen, restart the stage, music and sound switches, and three drop-downs: language
// (applies at once), graphics quality and screen resolution (stored; they apply at the next
// start, which a message box says). Every way out runs once the closing animation has ended.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Sprite.h"
#include "game/ui/UIBase.h"

namespace engine {
class Button;
class CanvasGroup;
class Dropdown;
class Image;
}  // namespace engine

namespace game {

class UITweenAnimationManager;

class UISet : public UIBase {
    ENGINE_COMPONENT(UISet)
public:
    // Set in the template.
    std::vector<engine::SpritePtr> sprites, onSprites, offSprites;
    engine::Ref<engine::GameObject> languageBackground, languagedropBackground, qualityBackground,
        qualitydropBackground, resolutionBackground, resolutionDropBackground;
    engine::Ref<engine::Button> SoundOnButton, SoundOffButton, MusicOnButton, MusicOffButton;
    engine::Ref<UITweenAnimationManager> tweenManager;

    // Found at creation.
    engine::Ref<engine::Button> _Btn_Return, _Btn_Close, _Btn_Choose, _Btn_BackGame, _Btn_Reset;
    engine::Ref<engine::Dropdown> languageDropDown, qualityDropDown, resolutionDropDown;
    engine::Ref<engine::CanvasGroup> group;

    bool disableChoose = false;
    int _Quality_Num = 1;
    int resolutionIndex = -1;
    std::vector<std::string> systemLanguageStrings;

    // "1280×720": the resolution option's text.
    static std::string ResolutionText(int width, int height);

    void Awake() override;
    void OnDestroy() override;
    void OnOpen(const UIArgs& args) override;
    void OnClose() override;
    void OnKeyDown(int key);

    void FillLanguageOptions();
    void FillQualityOptions();
    void FillResolutionOptions();
    void SetMusic(bool on);
    void SetSound(bool on);
    void OnLanguageChosen(int index);
    void OnQualityChosen(int index);
    void OnResolutionChosen(int index);

    void BackToGame();
    void ChooseChapter();
    void RestartStage();

private:
    void Leave(std::function<void()> action);
    void ShowList(int which, bool open);
    void Relabel();
    std::function<void()> _afterClose;
    bool _closing = false;
    int _languageListener = 0;
};

}  // namespace game
