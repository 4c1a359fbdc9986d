/*
 * Shows a short text and closes it after a delay. OnClose only starts a timer of fadeTime; the
 * timer plays "close", and OnCloseFinish completes the closing, reached by its registered name or,
 * without an animator, called by the timer.
 */
#include "game/ui/UITips.h"

#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/ui/Text.h"
#include "game/timing/TimerManager.h"

namespace game {

ENGINE_REGISTER(UITips, UIBase) {
    type.Field("tipsText", &UITips::tipsText);
    type.Handler("OnCloseFinish", &UITips::OnCloseFinish);
}

void UITips::Awake() {
    animator = engine::Ref<engine::Animator>(gameObject()->GetComponent<engine::Animator>());
}

void UITips::OnDestroy() {
    StopTimer();
}

void UITips::StopTimer() {
    if (closeTimer) closeTimer->Stop();
    closeTimer.reset();
}

void UITips::OnOpen(const UIArgs& args) {
    UIBase::OnOpen(args);
    _closing = false;
    if (args.size() >= 2) {
        fadeTime = uiargs::Number(args, 0).value_or(0.0f);
        if (tipsText) tipsText->SetText(uiargs::Text(args, 1));
    } else {
        fadeTime = 0.0f;
        if (tipsText) tipsText->SetText("");
    }
    // A timer left from the previous tip would otherwise close the new one.
    StopTimer();
    if (animator) animator->Play("open", 0, 0.0f);
}

void UITips::OnClose() {
    // Closing a tip that is not shown changes nothing.
    if (!gameObject()->activeSelf()) return;
    // Closing again during the wait starts the full fadeTime anew.
    StopTimer();
    engine::Ref<UITips> self(this);
    closeTimer = TimerManager::inst().Once(ETimerProvider::Update, fadeTime, [self] {
        if (!self) return;
        self->closeTimer.reset();
        self->_closing = true;
        if (self->animator)
            self->animator->Play("close", 0, 0.0f);
        else
            self->OnCloseFinish();
    });
}

void UITips::OnCloseFinish() {
    // Ignores a finish that arrives after OnOpen has cleared _closing.
    if (!_closing) return;
    _closing = false;
    if (OnFinished) {
        // Moved out and cleared before the call, so it runs once and may itself set a new
        // OnFinished.
        auto fn = std::move(OnFinished);
        OnFinished = nullptr;
        fn();
    }
    UIBase::OnClose();
}

}  // namespace game
