/*
 * Runs the two steps of a failed part: a warning that waits, then a card with the reason. The
 * warning holds a one-shot timer, and when it fires the warning closes itself and reports the
 * failure to StageManager. The card reads its text from StageManager's last failure message at
 * open time, so that message has to be set first. Its close is delayed until the close animation
 * completes, while the warning closes at once.
 */
#include "game/ui/UIFailureReson.h"

#include "engine/input/KeyCode.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/ball/BallEntity.h"
#include "game/core/CommonEx.h"
#include "game/data/LanguageManager.h"
#include "game/stage/StageManager.h"
#include "game/timing/TimerManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIMessages.h"
#include "game/ui/UITweenAnimationManager.h"

namespace game {

ENGINE_REGISTER(UIFailureReson, UIBase) {
    type.Field("ChineseSprite", &UIFailureReson::ChineseSprite);
    type.Field("EnglishSprite", &UIFailureReson::EnglishSprite);
    type.Handler(UIMessages::OnKeyDown, &UIFailureReson::OnKeyDown);
}
ENGINE_REGISTER(UIFailWarning, UIBase) {}

namespace {
constexpr int kFailureReasonFormat = 11020;  // "... {0}"

// Fills only the first placeholder: "Lost: {0}" with "time" gives "Lost: time". A format without
// one is returned unchanged and the argument is dropped, while an empty format gives the argument
// alone, so the reason still shows.
std::string Format(std::string format, const std::string& arg) {
    std::size_t at = format.find("{0}");
    if (at == std::string::npos) return format.empty() ? arg : format;
    return format.replace(at, 3, arg);
}
}  // namespace

void UIFailureReson::Awake() {
    engine::Transform* t = transform();
    _Img_Background =
        engine::Ref<engine::Image>(CommonEx::FindComponentInChild<engine::Image>(t, "_Img_Background"));
    _Img_Reson = engine::Ref<engine::Image>(
        CommonEx::FindComponentInChild<engine::Image>(t, "_Img_Background/Images/defeat"));
    _Txt_Reson = engine::Ref<engine::Text>(
        CommonEx::FindComponentInChild<engine::Text>(t, "_Img_Background/_Txt_Reason"));
    canvasG = engine::Ref<engine::CanvasGroup>(gameObject()->GetComponent<engine::CanvasGroup>());
    animationManager =
        engine::Ref<UITweenAnimationManager>(gameObject()->GetComponent<UITweenAnimationManager>());
}

void UIFailureReson::OnOpen(const UIArgs& args) {
    AudioManager::inst().PlayEffectMusic("failSound", false, 0.5f, 3);
    LanguageType l = LanguageManager::inst().Language();
    bool chinese = l == LanguageType::Chinese || l == LanguageType::ChineseSimplified ||
                   l == LanguageType::ChineseTraditional;
    if (_Img_Reson) {
        if (engine::SpritePtr s = engine::Sprites::Find(chinese ? ChineseSprite : EnglishSprite)) {
            _Img_Reson->SetSprite(s);
            // Only a Simple image takes the sprite's own size; the other types keep the size set
            // in the template.
            if (_Img_Reson->type == engine::ImageType::Simple) _Img_Reson->SetNativeSize();
        }
    }
    if (_Txt_Reson)
        _Txt_Reson->SetText(Format(LanguageManager::inst().GetText(kFailureReasonFormat),
                                   StageManager::inst().lastFailureMessage.value_or("")));
    // The card may be reopened while still closing. The close animation is stopped and the alpha
    // put back to full before the open animation starts.
    if (animationManager) {
        animationManager->KillCloseAnimation(false);
        if (canvasG) canvasG->alpha = 1.0f;
    }
    UIBase::OnOpen(args);
    if (animationManager) {
        animationManager->PlayOpenAnimation();
        animationManager->OnOpenComplete(nullptr);
    }
}

void UIFailureReson::OnClose() {
    // An inactive card has nothing to animate, so closing it again does nothing.
    if (!gameObject()->activeSelf()) return;
    if (!animationManager) {
        UIBase::OnClose();
        return;
    }
    engine::Ref<UIFailureReson> self(this);
    animationManager->PlayCloseAnimation();
    // The base close waits for this callback so the card stays up while it animates. It calls
    // UIBase::OnClose directly, as the override would start the animation again.
    animationManager->OnCloseComplete([self] {
        if (!self) return;
        self->animationManager->KillCloseAnimation(false);
        self->animationManager->KillOpenAnimation(false);
        self->UIBase::OnClose();
    });
}

void UIFailureReson::OnKeyDown(int key) {
    if (key == static_cast<int>(engine::KeyCode::Escape) && gameObject()->activeInHierarchy())
        UIManager::inst().root()->eatKeyDown = true;
}

void UIFailWarning::OnOpen(const UIArgs& args) {
    UIBase::OnOpen(args);
    FailureReason reason = FailureReason::Death;
    // The reason may come as the enum or as a plain int; with neither it stays Death. A missing
    // delay counts as 0 seconds.
    if (auto* r = uiargs::Get<FailureReason>(args, 0))
        reason = *r;
    else if (auto* n = uiargs::Get<int>(args, 0))
        reason = static_cast<FailureReason>(*n);
    float delay = uiargs::Number(args, 1).value_or(0.0f);
    std::string text = uiargs::Text(args, 2);
    // Opening again replaces the pending timer, so one warning cannot fail the part twice.
    if (timer) timer->Stop();
    engine::Ref<UIFailWarning> self(this);
    timer = TimerManager::inst().Once(ETimerProvider::Update, delay, [self, reason, text] {
        if (!self) return;
        // The handle is dropped before CloseUI, so OnClose finds no timer to stop while this
        // callback is still running. Reason and text are captured copies and do not depend on the
        // screen.
        self->timer.reset();
        UIManager::inst().CloseUI<UIFailWarning>();
        StageManager& stage = StageManager::inst();
        // The ball is frozen only when the stage accepts the failure and there is a current ball.
        if (stage.Failure(reason, text))
            if (BallEntity* ball = stage.currentBall()) ball->SetStatic(true);
    });
}

void UIFailWarning::OnClose() {
    if (timer) timer->Stop();
    timer.reset();
    UIBase::OnClose();
}

// Covers destruction without a close before it, which would otherwise leave the timer pending.
void UIFailWarning::OnDestroy() {
    if (timer) timer->Stop();
    timer.reset();
}

}  // namespace game
