// RotateConnectedMachinery: turns another object to a world orientation on signals or when the ball
// arrives, holding the ball still while it turns, and can turn it back when the ball leaves.
#pragma once

#include <optional>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/anim/Ease.h"
#include "engine/anim/Tween.h"
#include "engine/core/Ref.h"
#include "game/machinery/framework/BaseMachinery.h"
#include "game/mechanisms/gears/RotateRecoverMode.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

namespace game {

class BallEntity;

class RotateConnectedMachinery : public BaseMachinery {
    ENGINE_COMPONENT(RotateConnectedMachinery)
public:
    engine::Ref<engine::GameObject> connectedBody;  // the object whose node turns
    glm::vec3 worldAngle{0.0f};                     // Euler degrees to turn to
    engine::Ease tweenEase = engine::Ease::InQuad;
    float rotateDuration = 0.5f;
    RotateRecoverMode resetRecover = RotateRecoverMode::Start;
    glm::vec3 recoverAngle{0.0f};
    RotateRecoverMode leaveRecover = RotateRecoverMode::Keep;

    void OnInit(PartManager* mgr, PartEntity* pe) override;
    void ResetAsync() override;
    void Clear() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

    void ButtonMachineryPush();
    void ButtonMachineryOpen();
    void ButtonMachineryClose();
    void StartRotateMachinery(const glm::quat& target);

    bool isTurning() const { return rotateTweener.IsActive(); }

private:
    void TurnToWorldAngle();
    glm::quat RecoverRotation(RotateRecoverMode mode) const;
    void FreezeBall();
    void ReleaseBall();
    void OnTurnCompleted();

    glm::quat _startRotation{1.0f, 0.0f, 0.0f, 0.0f};
    std::optional<glm::quat> _enterRotation;
    engine::Tween rotateTweener;
    // The ball a turn holds still, until a turn completes or no turn follows a killed one.
    engine::Ref<BallEntity> _frozenBall;
};

}  // namespace game
