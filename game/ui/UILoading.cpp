/*
 * Runs the two covers from opening to faded close. Opening restores full alpha, and closing goes
 * through the shared fade, which hides the object when it ends. The start screen loops by having
 * Wait replay the first sequence and be called again at its end, until LoadFinished sets the flag
 * that turns the next call into the ready state. From then on a tap or key closes the cover and
 * starts the game. Awake has to fill the references first, and a missing one is skipped.
 */
#include "game/ui/UILoading.h"

#include "engine/anim/Tweens.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/core/CommonEx.h"
#include "game/core/StateNameDefine.h"
#include "game/core/StateRequest.h"
#include "game/data/GameArchive.h"
#include "game/data/GameConfig.h"
#include "game/data/LanguageManager.h"
#include "game/stage/StageEntry.h"
#include "game/ui/TweenSequence.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER(UILoading, UIBase) {}
ENGINE_REGISTER(UIGameLoading, UIBase) {
    // The name must equal UIMessages::OnKeyDown, the string UIRoot dispatches, or keys do not
    // reach this screen.
    type.Handler("OnKeyDown", &UIGameLoading::OnKeyDown);
}

namespace {
bool IsChinese(LanguageType l) {
    return l == LanguageType::Chinese || l == LanguageType::ChineseSimplified ||
           l == LanguageType::ChineseTraditional;
}
}  // namespace

void UILoading::SelectLogoByLanguage(engine::Transform* logo) {
    if (!logo) return;
    for (engine::Transform* child : logo->children()) child->gameObject()->SetActive(false);
    LanguageType language = LanguageManager::inst().Language();
    engine::Transform* pick = nullptr;
    std::string code = LanguageManager::Get2LetterISOCodeFromSystemLanguage(language);
    // No code means no lookup, and the choice falls to CN or EN. If that child is absent too, no
    // logo stays visible.
    if (!code.empty()) pick = logo->Find(code);
    if (!pick) pick = logo->Find(IsChinese(language) ? "CN" : "EN");
    if (pick) pick->gameObject()->SetActive(true);
}

void UILoading::FadeOutAndHide(UIBase* screen, engine::CanvasGroup* group, float seconds,
                               engine::Tween& fade) {
    fade.Kill(false);
    if (!group || !screen->gameObject()->activeInHierarchy()) {
        // The qualified call bypasses the overrides: a virtual OnClose would come straight back
        // into this method and recurse. With no group, or a screen that is already inactive, there
        // is nothing to fade, so it hides at once.
        screen->UIBase::OnClose();
        return;
    }
    // The tween runs on after this call returns, so its callbacks hold Refs and test them instead
    // of using the raw pointers.
    engine::Ref<engine::CanvasGroup> g(group);
    engine::Ref<UIBase> s(screen);
    fade = engine::Tweens::To([g] { return g ? g->alpha : 0.0f; },
                              [g](float a) {
                                  if (g) g->alpha = a;
                              },
                              0.0f, seconds)
               .SetTarget(group)
               .OnComplete([s] {
                   if (s) s->UIBase::OnClose();
               });
}

void UILoading::Awake() {
    canvasGroup = engine::Ref<engine::CanvasGroup>(gameObject()->GetComponent<engine::CanvasGroup>());
    tipsText = engine::Ref<engine::Text>(
        CommonEx::FindComponentInChild<engine::Text>(transform(), "bottom/TipsText"));
    logo = engine::Ref<engine::Transform>(transform()->Find("logo"));
}

void UILoading::OnOpen(const UIArgs& args) {
    // A close may still be fading. Without the kill its steps would lower the alpha again and its
    // completion would hide the screen just reopened.
    _fade.Kill(false);
    UIBase::OnOpen(args);
    if (canvasGroup) canvasGroup->alpha = 1.0f;
    if (tipsText) tipsText->SetText(uiargs::Text(args, 0));
    SelectLogoByLanguage(logo.Get());
}

void UILoading::OnClose() {
    FadeOutAndHide(this, canvasGroup.Get(), 0.25f, _fade);
}

int UIGameLoading::FirstStageId() {
    const GameConfig& config = GameConfig::inst();
    // An empty table also gives 1, which keeps begin() from being dereferenced. A table that lacks
    // stage 1 and begins with stage 3 gives 3.
    if (config.FindStage(1) || config.stages.empty()) return 1;
    return config.stages.begin()->first;
}

void UIGameLoading::Awake() {
    seqs.clear();
    for (TweenSequence* s : gameObject()->GetComponents<TweenSequence>()) seqs.emplace_back(s);
    canvasGroup = engine::Ref<engine::CanvasGroup>(gameObject()->GetComponent<engine::CanvasGroup>());
    start = engine::Ref<engine::Button>(
        CommonEx::FindComponentInChild<engine::Button>(transform(), "BackgroundImage"));
    logo = engine::Ref<engine::Transform>(transform()->Find("BackgroundImage/logo"));
    if (engine::Transform* n = transform()->Find("BackgroundImage/NoticeText"))
        noticeObj = engine::Ref<engine::GameObject>(n->gameObject());
    engine::Ref<UIGameLoading> self(this);
    if (start)
        start->onClick.AddListener([self] {
            if (self) self->OnTap();
        });
}

void UIGameLoading::OnOpen(const UIArgs& args) {
    _fade.Kill(false);
    UIBase::OnOpen(args);
    if (canvasGroup) {
        canvasGroup->alpha = 1.0f;
        // Blocks taps until Wait finds loading finished.
        canvasGroup->interactable = false;
    }
    if (!seqs.empty() && seqs[0]) {
        engine::Ref<UIGameLoading> self(this);
        seqs[0]->Play();
        seqs[0]->OnComplete([self] {
            if (self) self->Wait();
        });
    } else {
        // Without a waiting sequence, Wait unlocks the screen now if loading has finished;
        // otherwise it does nothing and LoadFinished calls it again.
        Wait();
    }
    UILoading::SelectLogoByLanguage(logo.Get());
    if (noticeObj) noticeObj->SetActive(IsChinese(LanguageManager::inst().Language()));
}

// Starts one turn of the waiting loop per call. The turn's completion calls back here, so the flag
// is looked at between turns: if loading ends during the third turn, that turn plays out, and the
// call after it unlocks input and plays the ready sequence.
void UIGameLoading::Wait() {
    if (finished) {
        if (canvasGroup) canvasGroup->interactable = true;
        if (seqs.size() > 1 && seqs[1]) seqs[1]->Play();
        return;
    }
    engine::Ref<UIGameLoading> self(this);
    if (!seqs.empty() && seqs[0]) {
        seqs[0]->Play();
        seqs[0]->OnComplete([self] {
            if (self) self->Wait();
        });
    }
}

void UIGameLoading::LoadFinished() {
    finished = true;
    // A running turn calls Wait by itself, so it is just hurried: with one second left it ends in
    // half a second.
    if (!seqs.empty() && seqs[0] && seqs[0]->sequence.IsActive())
        seqs[0]->SetTimeScale(2.0f);
    else
        Wait();  // no waiting loop running (none in the template): ready at once
}

void UIGameLoading::OnTap() {
    // Only once interactable: a tap before loading has finished does nothing.
    if (!finished || !canvasGroup || !canvasGroup->interactable || !gameObject()->activeSelf()) return;
    // Locked before closing, since the screen stays active during the fade and a second tap would
    // start the game twice.
    canvasGroup->interactable = false;
    UIManager::inst().CloseUI<UIGameLoading>();
    int first = FirstStageId();
    if (GameArchive::inst().IsStagePassed(first))
        RequestState(StateNameDefine::Main);
    else
        // Not passed yet, so it is the archive's current stage: its settlement offers the next one.
        PlayStage({.stageId = first, .enableNextStage = true});
}

void UIGameLoading::OnKeyDown(int key) {
    if (!gameObject()->activeInHierarchy()) return;
    if (key != static_cast<int>(engine::KeyCode::Return) &&
        key != static_cast<int>(engine::KeyCode::KeypadEnter) &&
        key != static_cast<int>(engine::KeyCode::Space))
        return;
    // Eaten even while loading, when OnTap ignores it, so the key does not go on to the screens
    // below.
    UIManager::inst().root()->eatKeyDown = true;
    OnTap();
}

void UIGameLoading::OnClose() {
    // Stopped before the fade, so that a waiting turn cannot call Wait on a closing screen.
    for (auto& s : seqs)
        if (s) s->Kill(false);
    UILoading::FadeOutAndHide(this, canvasGroup.Get(), 0.5f, _fade);
}

}  // namespace game
