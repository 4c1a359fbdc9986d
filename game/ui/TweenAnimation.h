// TweenAnimation: one designer-made tween of its own object (a TweenData); TweenAnimationGroup:
// several of them that count as one, completing when all have (or when the chosen one has).
#pragma once

#include <functional>
#include <vector>

#include "engine/scene/Component.h"
#include "game/ui/TweenData.h"

namespace game {

class TweenAnimation : public engine::Behaviour {
    ENGINE_COMPONENT(TweenAnimation)
public:
    TweenData tweenData;
    int SeqID = -1;  // for the designers; not read
    bool AutoPlay = false;
    engine::Tween tweener;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Kills a running tween and starts a new one.
    engine::Tween PlayAnimation();
    void Pause();
    void Resume();
    // The running tween's completion calls `callback` once.
    void OnComplete(std::function<void()> callback);
    // Back to the start and killed.
    void Kill(bool complete);
};

class TweenAnimationGroup : public engine::Behaviour {
    ENGINE_COMPONENT(TweenAnimationGroup)
public:
    std::vector<engine::Ref<TweenAnimation>> Animations;
    engine::Ref<TweenAnimation> OnEnd;  // when set, its completion alone ends the group
    std::function<void()> OnComplete;   // called once when the group completes, then cleared
    int completedAnimationCount = 0;

    virtual void PlayAnimation();
    void Kill(bool complete);

private:
    void Completed();
};

}  // namespace game
