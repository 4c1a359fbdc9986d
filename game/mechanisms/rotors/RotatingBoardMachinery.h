// RotatingBoardMachinery: a board ("Board" under the instance) that turns to a target rotation and
// back by tween (a flap that tips the ball off). With a rigid body the board is turned through its
// kinematic move in the physics step, so what rests on it is tipped, not teleported.
#pragma once

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Tween.h"
#include "engine/core/Ref.h"
#include "game/machinery/framework/UniversalMachinery.h"

namespace engine {
class Rigidbody;
class Transform;
}  // namespace engine

namespace game {

class RotatingBoardMachinery : public UniversalMachinery {
    ENGINE_COMPONENT(RotatingBoardMachinery)
public:
    glm::quat targetRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(1.0f, 0.0f, 0.0f));
    float rotateTime = 0.5f;  // seconds

    void OnInit(PartManager* mgr, PartEntity* pe) override;
    void ResetAsync() override;
    void Clear() override;
    void ButtonMachineryPush();
    void ButtonMachineryOpen();
    void ButtonMachineryClose();
    void CheckMachineryValid(MachineryReport& report) override;

private:
    engine::Tween MakeTurn();
    void ApplyTurn(float progress);
    engine::Ref<engine::Transform> board;
    engine::Ref<engine::Rigidbody> boardBody;
    glm::quat _turnFrom{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Tween rotateTweener;
};

}  // namespace game
