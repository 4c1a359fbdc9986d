/*
 * Sizes a box to one text, reveals the text in it and closes after a tap. OnOpen measures the
 * whole text and starts AsideRoutine once the open animation is over, or at once when there is
 * none. The routine works frame by frame and learns of taps through the skip flag, which
 * OnSkipClick sets from the background button. OnClose plays the close animation and calls EndTalk
 * last, after the base class has closed the screen.
 */
#include "game/story/UIAside.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/LanguageManager.h"
#include "game/story/TalkManager.h"
#include "game/story/TalkReveal.h"
#include "game/story/UITalk.h"
#include "game/ui/UITweenAnimationManager.h"

namespace game {

ENGINE_REGISTER(UIAside, UIBase) {
    type.Field("contentText", &UIAside::contentText);
    type.Field("backgroundButton", &UIAside::backgroundButton);
    type.Field("background", &UIAside::background);
    type.Field("talkSpeed", &UIAside::talkSpeed);
}

void UIAside::Awake() {
    if (engine::Transform* s = transform()->Find("Background/SkipButton")) {
        skipButton = engine::Ref<engine::GameObject>(s->gameObject());
        animationSkip =
            engine::Ref<UITweenAnimationManager>(s->gameObject()->GetComponent<UITweenAnimationManager>());
    }
    canvasGroup = engine::Ref<engine::CanvasGroup>(gameObject()->GetComponent<engine::CanvasGroup>());
    animationManager =
        engine::Ref<UITweenAnimationManager>(gameObject()->GetComponent<UITweenAnimationManager>());
    if (backgroundButton) {
        engine::Ref<UIAside> self(this);
        backgroundButton->onClick.AddListener([self] {
            if (self) self->OnSkipClick();
        });
    }
}

void UIAside::ShowSkip(bool shown) {
    if (!skipButton) return;
    skipButton->SetActive(shown);
    if (shown && animationSkip) animationSkip->PlayOpenAnimation();
}

void UIAside::OnOpen(const UIArgs& args) {
    if (args.size() < 2) return;
    UIBase::OnOpen(args);
    _closing = false;
    skip = false;
    ShowSkip(false);
    if (contentText) contentText->SetText("");
    if (canvasGroup) canvasGroup->interactable = false;
    int textId = static_cast<int>(uiargs::Number(args, 0).value_or(0.0f));
    std::string text = textId > 0 ? LanguageManager::inst().GetText(textId) : std::string();
    // The whole text goes in for a moment to be measured and is emptied again before the reveal.
    // The height is clamped before the margin is added: 40 gives 100 + 192 = 292, and 1500 gives
    // 1000 + 192 = 1192.
    if (contentText && background) {
        auto* rect = contentText->gameObject()->GetComponent<engine::RectTransform>();
        contentText->SetText(text);
        float height = contentText->GetPreferredHeight(rect ? rect->rect().width : 0.0f);
        background->sizeDelta.y = std::clamp(height, 100.0f, 1000.0f) + 192.0f;
        contentText->SetText("");
    }
    engine::Ref<UIAside> self(this);
    auto begin = [self, textId, text] {
        if (!self) return;
        if (self->canvasGroup) self->canvasGroup->interactable = true;
        // Without a positive id there is no line to reveal. Going through OnClose still tells
        // TalkManager that the talk is over.
        if (textId <= 0) {
            self->OnClose();
            return;
        }
        // A reveal left from an earlier opening would write to the same contentText.
        self->_routine.Stop();
        self->_routine = engine::StartRoutine(self.Get(), self->AsideRoutine(text));
    };
    if (animationManager) {
        animationManager->PlayOpenAnimation();
        animationManager->OnOpenComplete(begin);
    } else {
        begin();
    }
}

engine::Routine UIAside::AsideRoutine(std::string text) {
    // Only Simplified Chinese is revealed by characters here (the talk screen asks Verbatim()).
    TalkReveal reveal = LanguageManager::inst().Language() == LanguageType::ChineseSimplified
                            ? TalkReveal::ByCharacters(text)
                            : TalkReveal::ByPieces(text);
    const float units = static_cast<float>(reveal.Units());
    float revealed = 0.0f;
    std::size_t shown = 0;
    while (revealed <= units) {
        co_await engine::NextFrame{};
        if (skip) {
            skip = false;
            break;
        }
        // A talkSpeed of 0.3 makes 18 units a second. With frames of 1/60 s, revealed goes 0.3,
        // 0.6, 0.9, 1.2, so the first unit appears on the fourth frame.
        revealed += talkSpeed * 60.0f * engine::Time::deltaTime;
        if (revealed - static_cast<float>(shown) >= 1.0f) {
            // A long frame can carry revealed past the end, so the count is capped at Units().
            shown = std::min(static_cast<std::size_t>(std::floor(revealed)), reveal.Units());
            if (contentText) contentText->SetText(reveal.Shown(shown));
        }
    }
    if (contentText) contentText->SetText(text);
    co_await engine::WaitForSeconds{UITalk::kLinePause};
    skipAvailable = true;
    ShowSkip(true);
    while (!skip) co_await engine::NextFrame{};
    skip = false;
    // OnClose stops _routine, and this code is running inside it, so the handle is let go first.
    _routine = engine::RoutineHandle{};
    OnClose();
}

void UIAside::OnSkipClick() {
    if (skipAvailable) skip = true;
}

// Calls on an inactive or already closing screen are ignored, so a second call during the close
// animation neither restarts it nor ends the talk twice.
void UIAside::OnClose() {
    if (!gameObject()->activeSelf() || _closing) return;
    _closing = true;
    _routine.Stop();
    if (canvasGroup) canvasGroup->interactable = false;
    engine::Ref<UIAside> self(this);
    auto closed = [self] {
        if (!self) return;
        self->_closing = false;
        self->UIBase::OnClose();
        TalkManager::inst().EndTalk();
    };
    if (animationManager) {
        animationManager->PlayCloseAnimation();
        animationManager->OnCloseComplete(closed);
    } else {
        closed();
    }
}

}  // namespace game
