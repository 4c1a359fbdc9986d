// UIGotoPlay: the countdown before play. Its animator plays "countdown"; the animation's end
// event starts play and closes the screen.
#pragma once

#include "game/ui/UIBase.h"

namespace engine {
class Animator;
}

namespace game {

class UIGotoPlay : public UIBase {
    ENGINE_COMPONENT(UIGotoPlay)
public:
    engine::Ref<engine::Animator> animator;

    void Awake() override;
    void OnOpen(const UIArgs& args) override;
    // The end event of "countdown".
    void OnCountdownEnd();
};

}  // namespace game
