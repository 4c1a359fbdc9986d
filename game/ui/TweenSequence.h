// TweenSequence: designer-made tweens laid out on one timeline (each at its Delay), played,
// looped, stopped at the end of a loop or at once, and waited for by the screens.
#pragma once

#include <functional>
#include <vector>

#include "engine/anim/Tween.h"
#include "engine/scene/Component.h"
#include "game/ui/TweenAnimation.h"

namespace game {

class TweenSequence : public engine::Behaviour {
    ENGINE_COMPONENT(TweenSequence)
public:
    int SeqID = -1;  // for the designers; not read
    bool AutoPlay = false;
    engine::LoopType TweenLoopType = engine::LoopType::Restart;
    int LoopCount = 1;
    std::vector<engine::Ref<TweenAnimation>> Animations;
    engine::Sequence sequence;
    bool killed = false;
    std::function<void()> onComplete;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    engine::Sequence Play();
    void PlayBackward();
    void Pause();
    void Resume();
    // With `waitStepComplete` on a playing timeline: stop at the end of the current loop and then
    // report completion. Otherwise rewind and kill at once, without reporting.
    void Kill(bool waitStepComplete);
    void OnComplete(std::function<void()> callback) { onComplete = std::move(callback); }

    float timeScale() const;
    void SetTimeScale(float scale);

private:
    void Finish();
};

}  // namespace game
