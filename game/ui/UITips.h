// UITips: a text tip over the play. Opening plays "open"; closing waits the fade time, plays
// "close", and hides when that animation's end event arrives.
#pragma once

#include <functional>

#include "game/timing/ITimer.h"
#include "game/ui/UIBase.h"

namespace engine {
class Animator;
class Text;
}  // namespace engine

namespace game {

class UITips : public UIBase {
    ENGINE_COMPONENT(UITips)
public:
    std::function<void()> OnFinished;
    engine::Ref<engine::Text> tipsText;
    engine::Ref<engine::Animator> animator;
    float fadeTime = 0.0f;
    TimerHandle closeTimer;

    void Awake() override;
    void OnDestroy() override;
    void OnOpen(const UIArgs& args) override;
    void OnClose() override;
    // The end event of "close".
    void OnCloseFinish();

private:
    void StopTimer();
    bool _closing = false;
};

}  // namespace game
