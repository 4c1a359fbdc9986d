/*
 * Shows the result of a stage and leads on from it. OnOpen fills the texts and the rating from
 * StageManager and RatingManager, chooses the buttons and plays the sequences, the first of which
 * unlocks input when it completes. Clicks and Escape go through the same Interactable test. Going
 * to the next stage, replaying and returning all close the screen and exit the stage first, then
 * enter a stage or request the Main state.
 */
#include "game/ui/UISettlement.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/scene/TypeInfo.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/core/CommonEx.h"
#include "game/core/StateNameDefine.h"
#include "game/core/StateRequest.h"
#include "game/data/GameArchive.h"
#include "game/data/LanguageDefine.h"
#include "game/data/LanguageManager.h"
#include "game/data/StageConfig.h"
#include "game/data/StageHooks.h"
#include "game/rating/RatingManager.h"
#include "game/stage/StageManager.h"
#include "game/ui/PlayableStage.h"
#include "game/ui/TextFormat.h"
#include "game/ui/TweenSequence.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER(UISettlement, UIBase) {
    type.Handler("OnKeyDown", &UISettlement::OnKeyDown);
}

namespace {
template <class T>
engine::Ref<T> Child(engine::Transform* root, const char* path) {
    return engine::Ref<T>(CommonEx::FindComponentInChild<T>(root, path));
}
void SetShown(engine::Component* c, bool shown) {
    if (c) c->gameObject()->SetActive(shown);
}
// The leaderboard screen is opened by its class name; until it exists the button is hidden
// rather than dead.
constexpr const char* kLeaderBoard = "UILeaderBoard";
using Names = LanguageDefine::Names;
}  // namespace

// Adding 0.5 before floor rounds halves up: 61.4 gives 61 and 61.5 gives 62.
int UISettlement::ShownSeconds(double durationPass) {
    return static_cast<int>(std::floor(durationPass + 0.5));
}

void UISettlement::Awake() {
    engine::Transform* t = transform();
    returnButton = Child<engine::Button>(t, "Panel/ReturnButton");
    nextButton = Child<engine::Button>(t, "Panel/NextButton");
    replayButton = Child<engine::Button>(t, "Panel/ReplayButton");
    chapterButton = Child<engine::Button>(t, "Panel/ChapterButton");
    ratingButton = Child<engine::Button>(t, "Panel/RatingButton");
    singleRectTransform = Child<engine::RectTransform>(t, "Panel/Single");
    doubleRectTransform = Child<engine::RectTransform>(t, "Panel/Double");
    thridRectTransform = Child<engine::RectTransform>(t, "Panel/Third");
    lightImage = Child<engine::Image>(t, "Panel/LightImage");
    singleImage = Child<engine::Image>(t, "Panel/Single/Rating");
    dormantCabinScoreText = Child<engine::Text>(t, "Panel/DormantCabinScoreText");
    timeText = Child<engine::Text>(t, "Panel/TimeText");
    failedText = Child<engine::Text>(t, "Panel/FailedText");
    resetText = Child<engine::Text>(t, "Panel/ReestText");
    // The order returned by GetComponents is kept and matters: OnOpen lets the first usable
    // sequence unlock the buttons.
    sequences.clear();
    for (TweenSequence* s : gameObject()->GetComponents<TweenSequence>()) sequences.emplace_back(s);
    group = engine::Ref<engine::CanvasGroup>(gameObject()->GetComponent<engine::CanvasGroup>());

    engine::Ref<UISettlement> self(this);
    // Interactable is tested at click time, so a click during the opening animation is dropped,
    // not kept for later.
    auto wire = [self](engine::Ref<engine::Button>& button, void (UISettlement::*action)()) {
        if (button)
            button->onClick.AddListener([self, action] {
                if (self && self->Interactable()) (self.Get()->*action)();
            });
    };
    // Both buttons share one action; returnButton is shown on every opening, chapterButton only in
    // place of nextButton.
    wire(returnButton, &UISettlement::OnReturn);
    wire(chapterButton, &UISettlement::OnReturn);
    wire(nextButton, &UISettlement::OnNext);
    wire(replayButton, &UISettlement::OnReplay);
    wire(ratingButton, &UISettlement::OnRating);
    // The texts follow a language change at once, also while the screen is shown.
    _languageListener = LanguageManager::inst().AddLanguageChangeEvent([self] {
        if (self && self->gameObject()->activeSelf()) self->RefreshTexts();
    });
}

// A missing CanvasGroup counts as unlocked, so without one the buttons work as soon as the screen
// is active.
bool UISettlement::Interactable() const {
    return gameObject()->activeSelf() && (!group || group->interactable);
}

void UISettlement::OnOpen(const UIArgs& args) {
    UIBase::OnOpen(args);
    if (group) group->interactable = false;
    AudioManager::inst().PlayEffectMusic("Settlement", false, 0.5f, 3);
    _enableNextStage = uiargs::Bool(args, 1);
    FillTexts();
    bool allPassed = GameArchive::inst().allChapterPassed();
    // The two conditions are exact opposites, so either nextButton or chapterButton is shown. With
    // _enableNextStage true, Next appears while chapters remain, and chapterButton once all are
    // passed.
    SetShown(nextButton.Get(), _enableNextStage && !allPassed);
    SetShown(chapterButton.Get(), !_enableNextStage || allPassed);
    SetShown(returnButton.Get(), true);
    SetShown(replayButton.Get(), true);
    SetShown(ratingButton.Get(), engine::TypeRegistry::Find(kLeaderBoard) != nullptr);
    ShowRating();

    engine::Ref<UISettlement> self(this);
    // Only the first non-null sequence unlocks the buttons; the others may still be playing then.
    // If there is none, first stays true and the line after the loop unlocks at once.
    bool first = true;
    for (auto& s : sequences) {
        if (!s) continue;
        s->Play();
        if (first)
            s->OnComplete([self] {
                if (self && self->group) self->group->interactable = true;
            });
        first = false;
    }
    if (first && group) group->interactable = true;  // nothing to wait for
}

void UISettlement::RefreshTexts() {
    FillTexts();
}

// Also runs on a language change, so it touches the texts only and leaves the buttons, the rating
// and the animation alone. The numbers are read afresh on each call.
void UISettlement::FillTexts() {
    StageManager& stage = StageManager::inst();
    int cabin = RatingManager::inst().DormantCabinScore();
    SetShown(dormantCabinScoreText.Get(), cabin > 0);
    if (dormantCabinScoreText && cabin > 0)
        dormantCabinScoreText->SetText(
            FormatWord(static_cast<int>(Names::DormantCabin), {std::to_string(cabin)}));
    // The wording is chosen by the rounded seconds: 59.6 becomes 60 and takes the minute form with
    // 1 and 0. 125 gives 2 and 5; the seconds are passed without a leading zero.
    int s = ShownSeconds(stage.durationPass());
    if (timeText) {
        if (s < 60)
            timeText->SetText(FormatWord(static_cast<int>(Names::PassTime), {std::to_string(s)}));
        else
            timeText->SetText(FormatWord(static_cast<int>(Names::PassTimeMinute),
                                         {std::to_string(s / 60), std::to_string(s % 60)}));
    }
    // Restarts are counted apart from failures: 2 for Fall, 1 for Death, 1 for Used and 3 for
    // Restart show as 4 failed and 3 reset.
    const auto& count = stage.failureCount;
    int failed = count[static_cast<int>(FailureReason::Fall)] +
                 count[static_cast<int>(FailureReason::Death)] + count[static_cast<int>(FailureReason::Used)];
    if (failedText)
        failedText->SetText(FormatWord(static_cast<int>(Names::Failed), {std::to_string(failed)}));
    if (resetText)
        resetText->SetText(FormatWord(static_cast<int>(Names::Reset),
                                      {std::to_string(count[static_cast<int>(FailureReason::Restart)])}));
}

// The limits 90 and 100 meet without a gap, so one display is shown for any score: single below
// 90, double from 90 to 99, third from 100. The light has its own limit of 60: 59 shows the single
// picture without it, 75 the single picture with it, 95 the double display with it.
void UISettlement::ShowRating() {
    RatingManager& rating = RatingManager::inst();
    int score = rating.Score();
    SetShown(singleRectTransform.Get(), score < 90);
    if (singleImage && score < 90) {
        singleImage->SetSprite(rating.RatingSprite());
        // Comes after SetSprite because the native size is that of the picture in place.
        singleImage->SetNativeSize();
    }
    SetShown(lightImage.Get(), score >= 60);
    if (lightImage && score >= 60) {
        lightImage->SetSprite(rating.LightSprite());
        lightImage->SetNativeSize();
    }
    SetShown(doubleRectTransform.Get(), score >= 90 && score < 100);
    SetShown(thridRectTransform.Get(), score >= 100);
}

// The key is taken even while the buttons are locked, so Escape during the opening animation does
// not reach a screen further back.
void UISettlement::OnKeyDown(int key) {
    if (!gameObject()->activeInHierarchy() || key != static_cast<int>(engine::KeyCode::Escape)) return;
    UIManager::inst().root()->eatKeyDown = true;
    // Escape goes on whether or not Next is shown, but not before the buttons would.
    if (Interactable()) OnNext();
}

// The stage to enter comes from the archive and not from the stage just left, so unlike OnReplay
// no id is saved before Exit. With all chapters passed, or no current stage, the way leads to
// Main.
void UISettlement::OnNext() {
    UIManager::inst().CloseUI<UISettlement>();
    StageManager::inst().Exit();
    GameArchive& archive = GameArchive::inst();
    const StageConfig* current = archive.allChapterPassed() ? nullptr : archive.currentStage();
    if (!current) {
        RequestState(StateNameDefine::Main);
        return;
    }
    EnterStage(current->id, true);
}

// The id is saved before Exit, so currentStage is not needed afterwards. The last argument
// compares it with the archive: replaying stage 4 while the archive stands at 5 passes false.
void UISettlement::OnReplay() {
    UIManager::inst().CloseUI<UISettlement>();
    StageManager& stage = StageManager::inst();
    std::optional<int> id;
    if (stage.currentStage) id = stage.currentStage->id;
    stage.Exit();
    if (!id) {
        RequestState(StateNameDefine::Main);
        return;
    }
    const StageConfig* current = GameArchive::inst().currentStage();
    EnterStage(*id, current && current->id == *id);
}

void UISettlement::OnReturn() {
    UIManager::inst().CloseUI<UISettlement>();
    StageManager::inst().Exit();
    RequestState(StateNameDefine::Main);
}

// The class is looked up again here, although OnOpen already hides the button without it. A
// standard exception from opening the screen is logged and does not leave the click handler.
void UISettlement::OnRating() {
    if (!engine::TypeRegistry::Find(kLeaderBoard)) return;
    try {
        UIManager::inst().OpenUI(std::string(kLeaderBoard), EUILayer::Layer3);
    } catch (const std::exception& e) {
        engine::Log::ErrorF("UI", "{}", e.what());
    }
}

// Setting the id to 0 keeps a second call from removing the listener twice.
void UISettlement::OnDestroy() {
    if (_languageListener && LanguageManager::HasInstance())
        LanguageManager::inst().RemoveLanguageChangeEvent(_languageListener);
    _languageListener = 0;
}

void UISettlement::OnAchievement() {
    UIManager::inst().CloseUI<UISettlement>();
}

// The music hook may be unset, so it is tested before the call. The sequences are killed because
// the screen can be closed while they are still playing.
void UISettlement::OnClose() {
    UIBase::OnClose();
    if (StageHooks::stopBackgroundMusic) StageHooks::stopBackgroundMusic();
    for (auto& s : sequences)
        if (s) s->Kill(false);
}

}  // namespace game
