/*
 * Drives the chapter and stage picker: a page per chapter, with its open stages in a vertical list
 * that slides past a fixed arrow. Opening, paging and dragging all lead to MoveTo, which locks
 * input, brings one entry to the arrow and lets Finish unlock it. The entries list holds the
 * page's stage ids, contentTexts is a pool of rows matched to it by index, and currentStageIndex
 * is the selection. An entry is at the arrow when the content's y plus its own y equals arrowY;
 * placing, snapping and sizing all rest on that sum.
 */
#include "game/ui/UIChoose.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Tweens.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFieldTraits.h"
#include "game/audio/AudioManager.h"
#include "game/core/CommonEx.h"
#include "game/data/ChapterConfig.h"
#include "game/data/GameArchive.h"
#include "game/data/GameConfig.h"
#include "game/data/LanguageManager.h"
#include "game/data/StageConfig.h"
#include "game/timing/TimerManager.h"
#include "game/ui/PlayableStage.h"
#include "game/ui/ScrollView.h"
#include "game/ui/TweenAnimation.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITweenAnimationManager.h"

namespace game {

ENGINE_REGISTER(UIChoose, UIBase) {
    type.Field("chapterSprites", &UIChoose::chapterSprites);
    type.Field("backgroundSprites", &UIChoose::backgroundSprites);
    type.Field("contentParent", &UIChoose::contentParent);
    type.Field("arrow", &UIChoose::arrow);
    type.Field("contenTextTemplate", &UIChoose::contenTextTemplate);
    type.Field("animationGroup", &UIChoose::animationGroup);
    type.Field("nextChapter", &UIChoose::nextChapter);
    type.Field("previousChapter", &UIChoose::previousChapter);
    type.Field("start", &UIChoose::start);
    type.Handler("OnKeyDown", &UIChoose::OnKeyDown);
}

namespace {
constexpr int kSelectedFontSize = 58;
constexpr int kFontSize = 48;
constexpr float kPlaceDelay = 0.02f;
constexpr float kMoveSeconds = 0.25f;

template <class T>
engine::Ref<T> Child(engine::Transform* root, const char* path) {
    // A null root gives an empty reference, so a template without an animationGroup just leaves
    // the copy's parts empty.
    return engine::Ref<T>(root ? CommonEx::FindComponentInChild<T>(root, path) : nullptr);
}
bool IsOpen(ArchiveState s) {
    return s == ArchiveState::Current || s == ArchiveState::Passed;
}
void SetShown(engine::Component* c, bool shown) {
    if (c) c->gameObject()->SetActive(shown);
}
engine::SpritePtr At(const std::vector<engine::SpritePtr>& sprites, int i) {
    return i >= 0 && i < static_cast<int>(sprites.size()) ? sprites[i] : nullptr;
}
}  // namespace

void UIChoose::Awake() {
    engine::Transform* t = transform();
    chapterImage = Child<engine::Image>(t, "top/ani/ChapterImage");
    backgroundImage = Child<engine::Image>(t, "BackgroundImage");
    chapterText = Child<engine::Text>(t, "top/ani/ChapterText");
    chapterNameText = Child<engine::Text>(t, "top/ani/ChapterNameText");
    sectionText = Child<engine::Text>(t, "bottom/SectionText");
    // The animation group holds a second set of the page's pictures and texts, which TurnPage
    // fills with the old page.
    engine::Transform* a = animationGroup ? animationGroup->transform() : nullptr;
    animationChapterImage = Child<engine::Image>(a, "ani/ChapterImage");
    animationBackgroundImage = Child<engine::Image>(a, "BackgroundImage");
    animationChapterText = Child<engine::Text>(a, "ani/ChapterText");
    animationChapterNameText = Child<engine::Text>(a, "ani/ChapterNameText");
    animationChapterSectionText = Child<engine::Text>(a, "Bottom/SectionText");
    scrollView = engine::Ref<ScrollView>(gameObject()->GetComponentInChildren<ScrollView>(true));
    group = engine::Ref<engine::CanvasGroup>(gameObject()->GetComponent<engine::CanvasGroup>());
    animationManager =
        engine::Ref<UITweenAnimationManager>(gameObject()->GetComponent<UITweenAnimationManager>());
    if (nextChapter)
        nextChapterArrow =
            engine::Ref<TweenAnimation>(nextChapter->gameObject()->GetComponent<TweenAnimation>());
    if (previousChapter)
        previouChapterArrow =
            engine::Ref<TweenAnimation>(previousChapter->gameObject()->GetComponent<TweenAnimation>());
    // The arrow's height is read once and placements are measured against it, so the arrow must
    // not be moved later.
    if (arrow) arrowY = arrow->anchoredPosition.y;
    if (contenTextTemplate) contenTextTemplate->SetActive(false);

    // The callbacks outlive this call and may outlive the screen, so they test a reference rather
    // than hold the bare pointer.
    engine::Ref<UIChoose> self(this);
    if (scrollView) {
        scrollView->BeginDrag = [self](engine::PointerEventData&) {
            if (self) self->OnBeginDrag();
        };
        scrollView->EndDrag = [self](engine::PointerEventData&) {
            if (self) self->OnEndDrag();
        };
        scrollView->onValueChanged.AddListener([self](glm::vec2) {
            if (self) self->RefreshSizes();
        });
    }
    if (start)
        start->onClick.AddListener([self] {
            if (self) self->OnStart();
        });
    if (nextChapter)
        nextChapter->onClick.AddListener([self] {
            if (self) self->TurnPage(true);
        });
    if (previousChapter)
        previousChapter->onClick.AddListener([self] {
            if (self) self->TurnPage(false);
        });
    // A closed screen is skipped; its next opening goes through ShowChapter and picks up the new
    // language there.
    _languageListener = LanguageManager::inst().AddLanguageChangeEvent([self] {
        if (self && self->gameObject()->activeSelf()) self->Relabel();
    });
}

void UIChoose::OnDestroy() {
    _move.Kill(false);
    if (_placeTimer) _placeTimer->Stop();
    if (_languageListener && LanguageManager::HasInstance())
        LanguageManager::inst().RemoveLanguageChangeEvent(_languageListener);
    _languageListener = 0;
}

void UIChoose::OnOpen(const UIArgs& args) {
    UIBase::OnOpen(args);
    // Our own addition: the chapters play the menu loop (the music switch governs it).
    AudioManager::inst().PlayBackgroundMusic("MenuLoop", true);
    if (animationGroup) animationGroup->SetActive(false);
    // Opening goes back to the archive's place, whatever page was shown last.
    ShowArchivePosition();
}

void UIChoose::OnClose() {
    // A pending move or placement must not finish on a hidden screen.
    _move.Kill(false);
    if (_placeTimer) _placeTimer->Stop();
    _placeTimer.reset();
    UIBase::OnClose();
}

float UIChoose::ContentY() const {
    return contentParent ? contentParent->anchoredPosition.y : 0.0f;
}

float UIChoose::EntryY(int index) const {
    if (index < 0 || index >= static_cast<int>(contentTexts.size()) || !contentTexts[index]) return 0.0f;
    auto* rect = contentTexts[index]->gameObject()->GetComponent<engine::RectTransform>();
    return rect ? rect->anchoredPosition.y : 0.0f;
}

void UIChoose::SetContentY(float y) {
    if (!contentParent) return;
    // Straight on the content: the scroll area moves it only along axes it scrolls, and vertical
    // scrolling is off while the list is placed.
    contentParent->anchoredPosition.y = y;
    RefreshSizes();
}

// The clamp covers an index beyond the page's open stages: 7 with three entries gives the last
// one. An empty page gives 0.
int UIChoose::SelectedStage() const {
    if (entries.empty()) return 0;
    int i = std::clamp(currentStageIndex, 0, static_cast<int>(entries.size()) - 1);
    return entries[i];
}

// Keeps the archive's own order, the same order ChapterOpenAt counts in, so a position means the
// same chapter in both.
std::vector<int> UIChoose::ChapterIds() const {
    std::vector<int> ids;
    for (const auto& [id, state] : GameArchive::inst().AllChapterState()) ids.push_back(id);
    return ids;
}

bool UIChoose::ChapterOpenAt(int position) const {
    auto all = GameArchive::inst().AllChapterState();
    if (position < 0 || position >= static_cast<int>(all.size())) return false;
    return IsOpen(std::next(all.begin(), position)->second);
}

// Finds the current stage's position by counting through the chapter's states. With no current
// stage, or one outside this chapter, the index stays -1 and ShowChapter picks an entry near the
// arrow.
void UIChoose::ShowArchivePosition() {
    GameArchive& archive = GameArchive::inst();
    const ChapterConfig* chapter = archive.currentChapter();
    if (!chapter) return;
    const StageConfig* stage = archive.currentStage();
    int index = -1, k = 0;
    if (auto states = archive.AllStageState(chapter->id))
        for (const auto& [id, state] : *states) {
            if (stage && id == stage->id) index = k;
            ++k;
        }
    ShowChapter(chapter->id, index);
}

// Order matters: currentChapterID must be set before FillList reads it, and the rows must stand at
// their places before SnapEntry or MoveTo measures them. The page is then placed without
// animation.
void UIChoose::ShowChapter(int chapterId, int index) {
    const ChapterConfig* chapter = GameConfig::inst().FindChapter(chapterId);
    currentChapterID = chapterId;
    LanguageManager& words = LanguageManager::inst();
    if (chapterText) chapterText->SetText(chapter ? words.GetText(chapter->title) : std::string());
    if (chapterNameText) chapterNameText->SetText(chapter ? words.GetText(chapter->name) : std::string());
    std::vector<int> ids = ChapterIds();
    auto at = std::find(ids.begin(), ids.end(), chapterId);
    currentChapterIndex = at == ids.end() ? 0 : static_cast<int>(at - ids.begin());
    if (chapterImage) chapterImage->SetSprite(At(chapterSprites, currentChapterIndex));
    if (backgroundImage) backgroundImage->SetSprite(At(backgroundSprites, currentChapterIndex));
    FillList();
    SetChapterButtons();
    // On an empty page SnapEntry also answers -1, and MoveTo then does nothing.
    if (index == -1) index = SnapEntry();
    MoveTo(index, false);
}

// Rows are pooled: missing ones are copied from the template, existing ones are given new text and
// a new stage, and those past the page's end are only hidden. With 8 rows and a page of 5, rows 5
// to 7 are switched off.
void UIChoose::FillList() {
    entries.clear();
    if (auto states = GameArchive::inst().AllStageState(currentChapterID))
        for (const auto& [id, state] : *states)
            if (state == ArchiveState::Current || state == ArchiveState::Passed) entries.push_back(id);
    engine::Ref<UIChoose> self(this);
    LanguageManager& words = LanguageManager::inst();
    for (std::size_t k = 0; k < entries.size(); ++k) {
        if (k >= contentTexts.size()) {
            // Without a template the list stops short, so contentTexts can be smaller than
            // entries; Relabel checks both sizes for that reason.
            if (!contenTextTemplate || !contentParent) break;
            engine::GameObject* copy =
                engine::Instantiate(contenTextTemplate.Get(), contentParent->transform());
            copy->SetName("Section" + std::to_string(k));
            // A copy without a Text still takes its slot, or row k would no longer belong to entry
            // k.
            contentTexts.emplace_back(copy->GetComponent<engine::Text>());
        }
        engine::Text* entry = contentTexts[k].Get();
        if (!entry) continue;
        entry->gameObject()->SetActive(true);
        if (auto* rect = entry->gameObject()->GetComponent<engine::RectTransform>())
            rect->anchoredPosition.y = -static_cast<float>(k) * lineSpace;
        entry->fontSize = k == 0 ? kSelectedFontSize : kFontSize;
        const StageConfig* stage = GameConfig::inst().FindStage(entries[k]);
        entry->SetText(stage ? words.GetText(stage->title) : std::to_string(entries[k]));
        if (auto* button = entry->gameObject()->GetComponent<engine::Button>()) {
            // A reused row still carries the listener of its last stage, and a tap would call
            // both.
            button->onClick.RemoveAllListeners();
            int id = entries[k];
            button->onClick.AddListener([self, id] {
                if (self) self->PlayStage(id);
            });
            button->SetInteractable(true);
        }
    }
    for (std::size_t k = entries.size(); k < contentTexts.size(); ++k)
        if (contentTexts[k]) contentTexts[k]->gameObject()->SetActive(false);
}

// A page button shows only when the neighbouring chapter is Current or Passed; at either end of
// the chapter list there is no neighbour, so that button is hidden.
void UIChoose::SetChapterButtons() {
    bool next = ChapterOpenAt(currentChapterIndex + 1);
    bool previous = currentChapterIndex > 0 && ChapterOpenAt(currentChapterIndex - 1);
    for (auto [button, open] :
         {std::pair{nextChapter.Get(), next}, std::pair{previousChapter.Get(), previous}}) {
        if (!button) continue;
        SetShown(button, open);
        button->SetInteractable(open);
        if (auto* picture = button->gameObject()->GetComponent<engine::Image>()) picture->SetEnabled(open);
    }
}

void UIChoose::SetTappable(int index, bool tappable) {
    if (index < 0 || index >= static_cast<int>(contentTexts.size()) || !contentTexts[index]) return;
    if (auto* button = contentTexts[index]->gameObject()->GetComponent<engine::Button>())
        button->SetInteractable(tappable);
}

// Locks the screen, sets the selection at once and leaves the unlocking to Finish. A move or
// placement still under way is cancelled first, so that two do not pull the content at the same
// time; the new move's own Finish then does the unlocking.
void UIChoose::MoveTo(int index, bool animated) {
    if (index == -1) return;
    if (group) group->interactable = false;
    if (scrollView) {
        scrollView->vertical = false;
        scrollView->StopMovement();
    }
    _move.Kill(false);
    if (_placeTimer) _placeTimer->Stop();
    // Solves the placement sum for the content: arrowY -200 and an entry at -180 give y -20, and
    // -20 plus -180 is the arrow's -200 again.
    float y = arrowY - EntryY(index);
    currentStageIndex = index;
    engine::Ref<UIChoose> self(this);
    if (!animated) {
        // One frame later, once the list's layout has settled. When the archive's current stage is
        // on this page its title goes to the arrow, and the selection follows it (rather than keep
        // an entry that is not where the arrow points).
        _placeTimer = TimerManager::inst().Once(ETimerProvider::Update, kPlaceDelay, [self, y, index] {
            if (!self) return;
            UIChoose& me = *self.Get();
            float placeY = y;
            int selected = index;
            if (const StageConfig* current = GameArchive::inst().currentStage()) {
                // The archive's stage is looked up by id among the open entries, as the index
                // passed in may have been counted over all the chapter's states.
                auto at = std::find(me.entries.begin(), me.entries.end(), current->id);
                if (at != me.entries.end()) {
                    selected = static_cast<int>(at - me.entries.begin());
                    placeY = me.arrowY - me.EntryY(selected);
                }
            }
            me.currentStageIndex = selected;
            me.SetContentY(placeY);
            me.Finish(selected);
        });
        return;
    }
    // The target y is fixed at the start, while each step goes through SetContentY, so the rows
    // resize and fade on the way.
    _move = engine::Tweens::To([self] { return self ? self->ContentY() : 0.0f; },
                               [self](float v) {
                                   if (self) self->SetContentY(v);
                               },
                               y, kMoveSeconds)
                .SetTarget(this)
                .OnComplete([self, index] {
                    if (self) self->Finish(index);
                });
}

// Undoes MoveTo's locks, and gives the arrived entry its tap back after a drag took it from all
// rows. An index outside the page clears the description.
void UIChoose::Finish(int index) {
    if (group) group->interactable = true;
    if (scrollView) scrollView->vertical = true;
    SetTappable(index, true);
    const StageConfig* stage = index >= 0 && index < static_cast<int>(entries.size())
                                   ? GameConfig::inst().FindStage(entries[index])
                                   : nullptr;
    if (sectionText)
        sectionText->SetText(stage ? LanguageManager::inst().GetText(stage->description) : std::string());
    RefreshSizes();
}

// Picks the entry to settle on after a drag, or for a page opened without a known stage. Here n is
// the nearest row and c the row that was nearest before n took over: distances of 130, 40 and 50
// give n 1 and c 0.
int UIChoose::SnapEntry() {
    endY = ContentY();
    int n = -1, c = -1;
    float dn = 9999.0f, dc = 9999.0f, best = 9999.0f;
    for (int i = 0; i < static_cast<int>(contentTexts.size()); ++i) {
        float d = std::fabs(EntryY(i) + endY - arrowY);
        if (d < best) {
            c = n;
            dc = dn;
            n = i;
            dn = d;
            best = d;
        }
    }
    // The content's y grows as the list is pushed up towards later entries, so a positive
    // difference asks for the next entry and anything else for the previous one.
    bool down = endY - startY > 0.0f;
    float threshold = lineSpace / 3.0f;
    int size = static_cast<int>(contentTexts.size());
    // A third of a line is enough to move on. With lineSpace 90 the threshold is 30: after a push
    // up, an entry 35 above the arrow yields the next one, while at 20 above it is kept. A step
    // back from entry 0 gives -1, which reads as no step, so the first entry stays.
    auto step = [&](int i, float y, float d) {
        int r = -1;
        if (down) {
            if (d > threshold && y > arrowY && d < lineSpace) r = i + 1;
        } else if (d > threshold && y < arrowY && d < lineSpace) {
            r = i - 1;
        }
        return r == -1 ? -1 : std::clamp(r, 0, size - 1);
    };
    int m = -1;
    if (n != -1) m = step(n, EntryY(n) + endY, dn);
    if (m == -1 && c != -1) m = step(c, EntryY(n) + endY, dc);
    int result = m != -1 ? m : n;
    // Hidden pool entries beyond the page are not stages of it: stay on the page.
    if (result >= static_cast<int>(entries.size()))
        result = entries.empty() ? -1 : static_cast<int>(entries.size()) - 1;
    return result;
}

void UIChoose::RefreshSizes() {
    float y = ContentY();
    for (int i = 0; i < static_cast<int>(contentTexts.size()); ++i) {
        engine::Text* entry = contentTexts[i].Get();
        if (!entry || !entry->gameObject()->activeSelf()) continue;
        // Here t is the distance from the arrow in lines. The size falls evenly over the first
        // line, 58 at 0, 53 at 0.5 and 48 from 1 on, while the opacity drops in steps: full up to
        // 0.5, 0.6 up to 1.5, then 0.2.
        float t = std::fabs(y + EntryY(i) - arrowY) / lineSpace;
        entry->fontSize =
            static_cast<int>(kSelectedFontSize + (kFontSize - kSelectedFontSize) * std::min(t, 1.0f));
        entry->color.a = t <= 0.5f ? 1.0f : (t <= 1.5f ? 0.6f : 0.2f);
    }
}

void UIChoose::OnBeginDrag() {
    // A drag that begins on a row must not end as a tap that starts its stage. Finish gives the
    // tap back to the row the list settles on.
    for (int i = 0; i < static_cast<int>(contentTexts.size()); ++i) SetTappable(i, false);
    startY = ContentY();
}

void UIChoose::OnEndDrag() {
    MoveTo(SnapEntry(), true);
}

void UIChoose::PlayStage(int stageId) {
    // Row taps and the start button both come here, so this test holds back a start while the list
    // is moving.
    if (group && !group->interactable) return;
    // A stage whose scene is missing stays on this screen with a message.
    if (!IsStagePlayable(stageId)) {
        ShowStageNotPlayable(stageId);
        return;
    }
    bool current = false;
    if (auto states = GameArchive::inst().AllStageState(currentChapterID)) {
        auto it = states->find(stageId);
        // Read before the screen closes and handed on to EnterStage: a Current stage gives true, a
        // Passed one false.
        current = it != states->end() && it->second == ArchiveState::Current;
    }
    UIManager::inst().CloseUI<UIChoose>();
    EnterStage(stageId, current);
}

void UIChoose::OnStart() {
    if (entries.empty()) return;
    PlayStage(SelectedStage());
}

void UIChoose::TurnPage(bool next) {
    int target = currentChapterIndex + (next ? 1 : -1);
    // The range test also makes the later index into ids valid, since both count the same archive
    // list.
    if (!ChapterOpenAt(target) || _turning) return;
    // The copy shows the page as it was while the new one slides in.
    if (animationChapterImage && chapterImage) animationChapterImage->SetSprite(chapterImage->sprite);
    if (animationBackgroundImage && backgroundImage)
        animationBackgroundImage->SetSprite(backgroundImage->sprite);
    if (animationChapterText && chapterText) animationChapterText->SetText(chapterText->text);
    if (animationChapterNameText && chapterNameText) animationChapterNameText->SetText(chapterNameText->text);
    if (animationChapterSectionText && sectionText) animationChapterSectionText->SetText(sectionText->text);
    std::vector<int> ids = ChapterIds();
    currentChapterIndex = target;
    ShowChapter(ids[target], -1);
    // Leaves before _turning is set: with no animation nothing would clear it again, and the page
    // has already changed.
    if (!animationManager || !animationGroup) return;
    _turning = true;
    if (group) group->interactable = false;
    if (nextChapterArrow) nextChapterArrow->Pause();
    if (previouChapterArrow) previouChapterArrow->Pause();
    animationGroup->SetActive(true);
    engine::Ref<UIChoose> self(this);
    // Runs when the slide ends: frees paging, resumes the arrows, puts the copy back in place for
    // the next turn and hides it.
    auto done = [self] {
        if (!self) return;
        UIChoose& me = *self.Get();
        me._turning = false;
        if (me.nextChapterArrow) me.nextChapterArrow->Resume();
        if (me.previouChapterArrow) me.previouChapterArrow->Resume();
        if (me.animationChapterImage)
            me.animationChapterImage->transform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
        if (me.animationChapterSectionText) {
            engine::Transform* t = me.animationChapterSectionText->transform();
            glm::vec3 p = t->localPosition();
            t->SetLocalPosition({0.0f, p.y, p.z});
        }
        if (me.animationGroup) me.animationGroup->SetActive(false);
        if (me.group) me.group->interactable = true;
    };
    if (next)
        animationManager->PlayOpenAnimation();
    else
        animationManager->PlayCloseAnimation();
    if (next)
        animationManager->OnOpenComplete(done);
    else
        animationManager->OnCloseComplete(done);
}

// Rewrites the words in place rather than refill the page, so the scroll position and the
// selection stay.
void UIChoose::Relabel() {
    int selected = currentStageIndex;
    if (currentChapterID == -1) return;
    const ChapterConfig* chapter = GameConfig::inst().FindChapter(currentChapterID);
    LanguageManager& words = LanguageManager::inst();
    if (chapterText) chapterText->SetText(chapter ? words.GetText(chapter->title) : std::string());
    if (chapterNameText) chapterNameText->SetText(chapter ? words.GetText(chapter->name) : std::string());
    for (std::size_t k = 0; k < entries.size() && k < contentTexts.size(); ++k)
        if (const StageConfig* stage = GameConfig::inst().FindStage(entries[k]))
            if (contentTexts[k]) contentTexts[k]->SetText(words.GetText(stage->title));
    const StageConfig* stage = selected >= 0 && selected < static_cast<int>(entries.size())
                                   ? GameConfig::inst().FindStage(entries[selected])
                                   : nullptr;
    if (sectionText) sectionText->SetText(stage ? words.GetText(stage->description) : std::string());
}

void UIChoose::OnKeyDown(int key) {
    if (!gameObject()->activeInHierarchy()) return;
    using engine::KeyCode;
    auto is = [key](KeyCode k) { return key == static_cast<int>(k); };
    bool taken = is(KeyCode::UpArrow) || is(KeyCode::DownArrow) || is(KeyCode::LeftArrow) ||
                 is(KeyCode::RightArrow) || is(KeyCode::Return) || is(KeyCode::KeypadEnter) ||
                 is(KeyCode::Space);
    if (!taken) return;
    // Marked as eaten before the lock is tested, so even a key ignored during a move counts as
    // taken.
    UIManager::inst().root()->eatKeyDown = true;
    // Keys wait like taps while the list moves or the page turns.
    if (group && !group->interactable) return;
    // Up and down stop at the ends of the page without wrapping: at the first entry an up key
    // matches no later branch and does nothing.
    if (is(KeyCode::UpArrow) && currentStageIndex > 0)
        MoveTo(currentStageIndex - 1, true);
    else if (is(KeyCode::DownArrow) && currentStageIndex + 1 < static_cast<int>(entries.size()))
        MoveTo(currentStageIndex + 1, true);
    else if (is(KeyCode::LeftArrow))
        TurnPage(false);
    else if (is(KeyCode::RightArrow))
        TurnPage(true);
    else if (is(KeyCode::Return) || is(KeyCode::KeypadEnter) || is(KeyCode::Space))
        OnStart();
}

}  // namespace game
