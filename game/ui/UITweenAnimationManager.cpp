/*
 * Starts a screen's open or close groups together and reports the end through one chosen group.
 * The Play methods skip empty references and return the end group. The Complete methods then hang
 * the callback on that group, or call it directly when there is nothing to wait for.
 */
#include "game/ui/UITweenAnimationManager.h"

#include "engine/scene/TypeBuilder.h"

namespace game {

ENGINE_REGISTER(UITweenAnimationManager, engine::Behaviour) {
    type.Field("OpenAnimations", &UITweenAnimationManager::OpenAnimations);
    type.Field("CloseAnimations", &UITweenAnimationManager::CloseAnimations);
    type.Field("OnOpenEnd", &UITweenAnimationManager::OnOpenEnd);
    type.Field("OnCloseEnd", &UITweenAnimationManager::OnCloseEnd);
}

TweenAnimationGroup* UITweenAnimationManager::PlayOpenAnimation() {
    for (auto& g : OpenAnimations)
        if (g) g->PlayAnimation();
    // Null when no end group is assigned, so the caller must test it.
    return OnOpenEnd.Get();
}

TweenAnimationGroup* UITweenAnimationManager::PlayCloseAnimation() {
    for (auto& g : CloseAnimations)
        if (g) g->PlayAnimation();
    return OnCloseEnd.Get();
}

void UITweenAnimationManager::OnEndOf(const std::vector<engine::Ref<TweenAnimationGroup>>& set,
                                      TweenAnimationGroup* end, std::function<void()> callback) {
    if (set.empty() || !end) {
        // Nothing animates (or nothing reports the end): the screen must not wait for ever.
        if (callback) callback();
        return;
    }
    // Only this group's completion is reported, even if others in the set run longer. A new
    // callback takes the place of the previous one.
    end->OnComplete = std::move(callback);
}

void UITweenAnimationManager::OnOpenComplete(std::function<void()> callback) {
    OnEndOf(OpenAnimations, OnOpenEnd.Get(), std::move(callback));
}

void UITweenAnimationManager::OnCloseComplete(std::function<void()> callback) {
    OnEndOf(CloseAnimations, OnCloseEnd.Get(), std::move(callback));
}

void UITweenAnimationManager::KillOpenAnimation(bool complete) {
    for (auto& g : OpenAnimations)
        if (g) g->Kill(complete);
}

void UITweenAnimationManager::KillCloseAnimation(bool complete) {
    for (auto& g : CloseAnimations)
        if (g) g->Kill(complete);
}

}  // namespace game
