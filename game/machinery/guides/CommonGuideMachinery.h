// CommonGuideMachinery: a joystick hint: freezes the game and shows a hand and arrow pointing the
// way to push until the player pushes that way.
#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

#include "game/machinery/guides/BaseGuideMachinery.h"

namespace game {

class CommonGuideMachinery : public BaseGuideMachinery {
    ENGINE_COMPONENT(CommonGuideMachinery)
public:
    glm::vec2 Direction{1.0f, 1.0f};
    std::int32_t Count = 0;  // hand repeats, -1 without end
    bool hideFinger = false;

    void GuideStart(engine::Collider* collider) override;
    bool GuideUpdate() override;
    void GuideExit() override;
    void CheckMachineryValid(MachineryReport& report) override;

private:
    bool arrowAnimationComplete = false;
    bool screenShown = false;
};

}  // namespace game
