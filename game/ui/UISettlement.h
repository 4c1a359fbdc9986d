// UISettlement: the screen after a passed stage. It shows the rating (one letter picture below 90,
// the two- and three-letter displays above), the light behind it, the play time, the failures, the
// restarts and the dormant-cabin seconds, and offers the ways on: the next stage, the same stage
// again, the chapter screen. Its buttons wait until the opening animation has played.
#pragma once

#include <vector>

#include "game/ui/UIBase.h"

namespace engine {
class Button;
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class TweenSequence;

class UISettlement : public UIBase {
    ENGINE_COMPONENT(UISettlement)
public:
    engine::Ref<engine::Button> returnButton, nextButton, replayButton, chapterButton, ratingButton;
    engine::Ref<engine::RectTransform> singleRectTransform, doubleRectTransform, thridRectTransform;
    engine::Ref<engine::Image> lightImage, singleImage;
    engine::Ref<engine::Text> dormantCabinScoreText, timeText, failedText, resetText;
    std::vector<engine::Ref<TweenSequence>> sequences;
    engine::Ref<engine::CanvasGroup> group;

    // The seconds the screen shows: rounded to the nearest whole second (59.5 shows as 60).
    static int ShownSeconds(double durationPass);

    void Awake() override;
    void OnOpen(const UIArgs& args) override;
    void OnClose() override;
    void OnDestroy() override;
    void OnKeyDown(int key);

    void OnNext();
    void OnReplay();
    void OnReturn();
    void OnRating();
    void OnAchievement();

private:
    void FillTexts();
    void ShowRating();
    void RefreshTexts();
    bool Interactable() const;
    bool _enableNextStage = false;
    int _languageListener = 0;
};

}  // namespace game
