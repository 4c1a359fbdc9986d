/*
 * Runs a talk line by line on one screen. OnOpen copies the talk's config and, after the open
 * animation, starts TalkRoutine, which picks the text field for each line and awaits TalkSingle
 * for its reveal, waits and taps. Taps reach the routine through the skip flag: OnSkipClick sets
 * it, and TalkSingle clears it as it acts on it. When the lines run out the routine calls OnClose,
 * which reports to TalkManager after the close animation and the base class's close.
 */
#include "game/story/UITalk.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/CommonEx.h"
#include "game/data/LanguageManager.h"
#include "game/story/TalkManager.h"
#include "game/story/TalkReveal.h"
#include "game/ui/UITweenAnimationManager.h"

namespace game {

ENGINE_REGISTER(UITalk, UIBase) {
    type.Field("globalButton", &UITalk::globalButton);
    type.Field("talkSpeed", &UITalk::talkSpeed);
}

void UITalk::Awake() {
    engine::Transform* t = transform();
    bottomText = engine::Ref<engine::Text>(CommonEx::FindComponentInChild<engine::Text>(t, "BottomBar/Text"));
    middleText = engine::Ref<engine::Text>(CommonEx::FindComponentInChild<engine::Text>(t, "MiddleBar/Text"));
    if (engine::Transform* s = t->Find("BottomBar/SkipButton")) {
        skipButton = engine::Ref<engine::GameObject>(s->gameObject());
        animationSkip =
            engine::Ref<UITweenAnimationManager>(s->gameObject()->GetComponent<UITweenAnimationManager>());
    }
    // The middle box starts hidden; GetContentTextByType shows it when a line needs it.
    if (engine::Transform* m = t->Find("MiddleBar")) {
        middleBar = engine::Ref<engine::GameObject>(m->gameObject());
        m->gameObject()->SetActive(false);
    }
    imageBlur =
        engine::Ref<engine::Image>(CommonEx::FindComponentInChild<engine::Image>(t, "BlackBackgroundImage"));
    canvasGroup = engine::Ref<engine::CanvasGroup>(gameObject()->GetComponent<engine::CanvasGroup>());
    animationManager =
        engine::Ref<UITweenAnimationManager>(gameObject()->GetComponent<UITweenAnimationManager>());
    animationTalk = engine::Ref<engine::Animator>(gameObject()->GetComponent<engine::Animator>());
    if (globalButton) {
        engine::Ref<UITalk> self(this);
        globalButton->onClick.AddListener([self] {
            if (self) self->OnSkipClick();
        });
    }
}

void UITalk::ShowSkip(bool shown) {
    if (!skipButton) return;
    // Both animations are killed before the button is switched, so one still running from the
    // previous line does not carry on over the new state.
    if (animationSkip) {
        animationSkip->KillOpenAnimation(false);
        animationSkip->KillCloseAnimation(false);
    }
    skipButton->SetActive(shown);
    if (shown && animationSkip) animationSkip->PlayOpenAnimation();
}

// Does nothing when the animator or the state is missing. The start time of 0 plays the state from
// its beginning, even when it is already the current one.
void UITalk::PlayDots(const char* state) {
    if (animationTalk && animationTalk->HasState(0, engine::Animator::StringToHash(state)))
        animationTalk->Play(state, 0, 0.0f);
}

void UITalk::OnOpen(const UIArgs& args) {
    hasConfig = false;
    if (args.size() >= 2) {
        const TalkConfig* config = nullptr;
        // The config may arrive as a const or a non-const pointer, and both are looked for. With
        // neither, or with a null one, hasConfig stays false and TalkRoutine closes the screen.
        if (auto* c = uiargs::Get<const TalkConfig*>(args, 0)) config = *c;
        if (auto* c = uiargs::Get<TalkConfig*>(args, 0)) config = *c;
        if (config) {
            // A copy is kept, so the routine does not depend on the caller's config while it runs
            // over many frames.
            talkConfig = *config;
            hasConfig = true;
        }
    }
    if (args.size() >= 3 && imageBlur) {
        bool blur = uiargs::Bool(args, 2);
        imageBlur->gameObject()->SetActive(blur);
        imageBlur->SetEnabled(blur);
    }
    if (bottomText) bottomText->SetText("");
    if (middleText) middleText->SetText("");
    skip = false;
    _closing = false;
    ShowSkip(false);
    PlayDots("dot_show_all");
    UIBase::OnOpen(args);
    // Input stays off until begin runs.
    if (canvasGroup) canvasGroup->interactable = false;
    engine::Ref<UITalk> self(this);
    auto begin = [self] {
        if (!self) return;
        if (self->canvasGroup) self->canvasGroup->interactable = true;
        self->_currentTalk.Stop();
        self->_currentTalk = engine::StartRoutine(self.Get(), self->TalkRoutine());
    };
    if (animationManager) {
        animationManager->PlayOpenAnimation();
        animationManager->OnOpenComplete(begin);
    } else {
        begin();
    }
}

engine::Routine UITalk::TalkRoutine() {
    // Closing stops the talk routine: this one lets go of its handle first, as it closes itself.
    if (!hasConfig || talkConfig.TalkList.empty()) {
        _currentTalk = engine::RoutineHandle{};
        OnClose();
        co_return;
    }
    // Each line is finished, its waits included, before the next one's field is chosen, so the
    // bars do not change under a line still on show.
    for (std::size_t i = 0; i < talkConfig.LineCount(); ++i) {
        std::string words = LanguageManager::inst().GetText(talkConfig.TalkList[i]);
        engine::Text* content = GetContentTextByType(talkConfig.TalkerTypeOf(i), words);
        co_await TalkSingle(content, words, static_cast<float>(talkConfig.WaitTimeOf(i)));
    }
    _currentTalk = engine::RoutineHandle{};
    OnClose();
}

// Besides choosing the field, this clears the other one and shows or hides the middle box, so it
// must run before the line's reveal. The result may be null; TalkSingle then keeps the line's
// timing without showing text.
engine::Text* UITalk::GetContentTextByType(int type, const std::string& words) {
    if (type == 1) {
        if (middleBar && middleBar->activeSelf()) {
            if (middleText) middleText->SetText("");
            middleBar->SetActive(false);
        }
        return bottomText.Get();
    }
    if (middleBar && !middleBar->activeSelf()) middleBar->SetActive(true);
    if (bottomText) bottomText->SetText("");
    if (middleBar && middleText) {
        auto* bar = middleBar->GetComponent<engine::RectTransform>();
        auto* textRect = middleText->gameObject()->GetComponent<engine::RectTransform>();
        if (bar && textRect) {
            // The box gets its final height before the reveal, so it does not grow with the text.
            // The words are put in just to be measured: a height of 60 gives 100 + 190 = 290, and
            // 400 gives 590.
            middleText->SetText(words);
            float height = middleText->GetPreferredHeight(textRect->rect().width);
            bar->sizeDelta.y = std::clamp(height, 100.0f, 1000.0f) + 190.0f;
            middleText->SetText("");
        }
    }
    return middleText.Get();
}

engine::Routine UITalk::TalkSingle(engine::Text* content, std::string text, float waitTime) {
    ShowSkip(false);
    PlayDots("dot_talking");
    TalkReveal reveal =
        LanguageManager::inst().Verbatim() ? TalkReveal::ByCharacters(text) : TalkReveal::ByPieces(text);
    const float units = static_cast<float>(reveal.Units());
    const float speed = talkSpeed * 60.0f;
    float revealed = 0.0f;
    std::size_t shown = 0;
    float sinceWhole = 0.0f;
    bool whole = false;
    if (content) content->SetText("");
    // Revealing, then the line complete for its wait time.
    while (true) {
        co_await engine::NextFrame{};
        float dt = engine::Time::deltaTime;
        // A tap completes the line and leaves sinceWhole at the time the line has stood whole so
        // far, which is 0 if it was still being revealed.
        if (skip) {
            skip = false;
            if (content) content->SetText(text);
            break;
        }
        if (revealed <= units) {
            revealed += speed * dt;
            // The text is set again only when a whole unit has been added. At 18 units a second, a
            // first frame of 0.25 s brings revealed to 4.5 and shows four units at once.
            if (revealed - static_cast<float>(shown) >= 1.0f) {
                shown = std::min(static_cast<std::size_t>(std::floor(revealed)), reveal.Units());
                if (content) content->SetText(reveal.Shown(shown));
            }
            continue;
        }
        // The first frame past the reveal sets the full text and counts no time. With a waitTime
        // of 0 the loop also ends in that frame.
        if (!whole) {
            whole = true;
            if (content) content->SetText(text);
        } else {
            sinceWhole += dt;
        }
        if (sinceWhole >= waitTime) break;
    }
    // The pause before a tap may go on.
    for (float paused = 0.0f; paused < kLinePause;) {
        co_await engine::NextFrame{};
        paused += engine::Time::deltaTime;
        // The pause counts towards the line's wait time as well.
        sinceWhole += engine::Time::deltaTime;
    }
    skipAvailable = true;
    ShowSkip(true);
    PlayDots("dot_show_all");
    while (true) {
        if (skip) {
            skip = false;
            break;
        }
        // A line with a wait time goes on by itself. With waitTime 1.5 and no tap, sinceWhole is
        // already about 1.9 after the pause, so this ends at once. If a tap cut the reveal short
        // it is about 0.4, and some 1.1 s remain for a tap. With waitTime 0 the line stays until a
        // tap.
        if (waitTime > 0.0f && sinceWhole >= waitTime) break;
        co_await engine::NextFrame{};
        sinceWhole += engine::Time::deltaTime;
    }
}

// The tap is only noted here; TalkSingle acts on it when it next looks at the flag.
void UITalk::OnSkipClick() {
    if (skipAvailable) skip = true;
}

// TalkRoutine empties its handle before calling this, so the Stop below affects the routine only
// when the close comes from elsewhere. A call on an inactive or already closing screen does
// nothing, which keeps EndTalk to one call per close.
void UITalk::OnClose() {
    if (!gameObject()->activeSelf() || _closing) return;
    _closing = true;
    _currentTalk.Stop();
    if (canvasGroup) canvasGroup->interactable = false;
    if (middleBar) middleBar->SetActive(false);
    engine::Ref<UITalk> self(this);
    // Runs after the close animation, or at once without one. EndTalk comes last, so what it sets
    // off finds this screen closed and _closing cleared.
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
