// UITweenAnimationManager: a screen's open and close animations (groups of tweens) and the groups
// whose completion reports that opening or closing has ended.
#pragma once

#include <functional>
#include <vector>

#include "engine/scene/Component.h"
#include "game/ui/TweenAnimation.h"

namespace game {

class UITweenAnimationManager : public engine::Behaviour {
    ENGINE_COMPONENT(UITweenAnimationManager)
public:
    std::vector<engine::Ref<TweenAnimationGroup>> OpenAnimations;
    std::vector<engine::Ref<TweenAnimationGroup>> CloseAnimations;
    engine::Ref<TweenAnimationGroup> OnOpenEnd;
    engine::Ref<TweenAnimationGroup> OnCloseEnd;

    TweenAnimationGroup* PlayOpenAnimation();
    TweenAnimationGroup* PlayCloseAnimation();
    // Call right after playing. Without any group of that set the callback runs at once.
    void OnOpenComplete(std::function<void()> callback);
    void OnCloseComplete(std::function<void()> callback);
    void KillOpenAnimation(bool complete);
    void KillCloseAnimation(bool complete);

private:
    static void OnEndOf(const std::vector<engine::Ref<TweenAnimationGroup>>& set, TweenAnimationGroup* end,
                        std::function<void()> callback);
};

}  // namespace game
