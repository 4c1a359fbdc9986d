// UIChoose: the chapter screen. One chapter per page (picture, background, title, name) with a
// vertical list of its reachable stages that snaps one title to the arrow when let go; that title
// is the selection, whose description shows below. Start or a tap on a title plays a stage; two
// buttons turn to the neighbouring chapters when they are open. Keys: up/down move the selection,
// left/right turn the page, Return or Space plays.
#pragma once

#include <memory>
#include <vector>

#include "engine/anim/Tween.h"
#include "engine/ui/Sprite.h"
#include "game/ui/UIBase.h"

namespace engine {
class Button;
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class ITimer;
class ScrollView;
class TweenAnimation;
class UITweenAnimationManager;

class UIChoose : public UIBase {
    ENGINE_COMPONENT(UIChoose)
public:
    // Set in the template.
    std::vector<engine::SpritePtr> chapterSprites;
    std::vector<engine::SpritePtr> backgroundSprites;
    engine::Ref<engine::RectTransform> contentParent;
    engine::Ref<engine::RectTransform> arrow;
    engine::Ref<engine::GameObject> contenTextTemplate;
    engine::Ref<engine::GameObject> animationGroup;
    engine::Ref<engine::Button> nextChapter, previousChapter, start;

    // Found at creation.
    engine::Ref<engine::Image> chapterImage, backgroundImage;
    engine::Ref<engine::Text> chapterText, chapterNameText, sectionText;
    engine::Ref<engine::Image> animationChapterImage, animationBackgroundImage;
    engine::Ref<engine::Text> animationChapterText, animationChapterNameText, animationChapterSectionText;
    engine::Ref<ScrollView> scrollView;
    engine::Ref<engine::CanvasGroup> group;
    engine::Ref<UITweenAnimationManager> animationManager;
    engine::Ref<TweenAnimation> nextChapterArrow, previouChapterArrow;

    // Runtime.
    std::vector<engine::Ref<engine::Text>> contentTexts;
    float arrowY = 0.0f;
    float lineSpace = 83.0f;
    float startY = 0.0f, endY = 0.0f;
    int currentChapterIndex = 0;
    int currentChapterID = -1;
    int currentStageIndex = -1;
    // The stage ids of the page's entries, in list order.
    std::vector<int> entries;

    // The stage a Start press would play; 0 when the page is empty.
    int SelectedStage() const;
    // The content's scroll position and an entry's place in the list (local y).
    float ContentY() const;
    float EntryY(int index) const;

    void Awake() override;
    void OnDestroy() override;
    void OnOpen(const UIArgs& args) override;
    void OnClose() override;
    void OnKeyDown(int key);

    void ShowArchivePosition();
    void ShowChapter(int chapterId, int index);
    void MoveTo(int index, bool animated);
    int SnapEntry();
    void RefreshSizes();
    void OnBeginDrag();
    void OnEndDrag();
    void PlayStage(int stageId);
    void OnStart();
    void TurnPage(bool next);

private:
    void FillList();
    void SetChapterButtons();
    void Finish(int index);
    void SetContentY(float y);
    void SetTappable(int index, bool tappable);
    void Relabel();
    bool ChapterOpenAt(int position) const;
    std::vector<int> ChapterIds() const;

    engine::Tween _move;
    std::shared_ptr<ITimer> _placeTimer;
    int _languageListener = 0;
    bool _turning = false;
};

}  // namespace game
