// AnimationGuideMachinery: a guide ball that rolls the way ahead, leg by leg, while the game stands
// still and the camera follows it; the joystick hand shows each leg's push, and the guide ends when
// the player pushes the last leg's way.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/anim/Tween.h"
#include "engine/core/Ref.h"
#include "game/machinery/guides/BaseGuideMachinery.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class CameraFllowModifier;

class AnimationGuideMachinery : public BaseGuideMachinery {
    ENGINE_COMPONENT(AnimationGuideMachinery)
public:
    std::vector<glm::vec2> directions;  // the push of each leg
    std::vector<glm::vec3> points;      // each leg's end, world
    glm::vec3 guideBallOffset{0.0f};
    engine::Ref<engine::GameObject> guideBall;  // template
    engine::Ref<engine::Transform> arrow;       // shown at the end

    void OnInit(PartManager* mgr, PartEntity* pe) override;
    void Clear() override;
    void CheckMachineryValid(MachineryReport& report) override;
    void GuideStart(engine::Collider* collider) override;
    bool GuideUpdate() override;
    void GuideExit() override;

    engine::GameObject* ball() const { return _ball.Get(); }
    std::int32_t curIndex() const { return _curIndex; }
    bool usable() const { return _usable; }

private:
    void Complete();
    void OpenArrow(int count, glm::vec2 direction, bool withEnd);

    engine::Tween arrowTweener;
    std::int32_t _curIndex = 0;
    engine::Ref<engine::GameObject> _ball;
    bool complete = false;
    bool _usable = true;
    bool lastLegShown = false;
    std::shared_ptr<CameraFllowModifier> fllowModifier;
};

}  // namespace game
