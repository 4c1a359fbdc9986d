// BarrierGateMachinery: a gate arm that turns by steps of `stepAngle` at `speed`: one step on open,
// `endTime` seconds of turning on a push, or, under several controls, step after step about a
// chosen axis until that axis is released.
#pragma once

#include <optional>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Value.h"
#include "game/machinery/framework/UniversalMachinery.h"
#include "game/timing/ITimer.h"

namespace engine {
class Rigidbody;
class Transform;
}  // namespace engine

namespace game {

class BarrierGateMachinery : public UniversalMachinery {
    ENGINE_COMPONENT(BarrierGateMachinery)
public:
    float speed = 0.0f;    // degrees per second
    float endTime = 0.0f;  // seconds a pushed gate turns
    bool isReverse = false;
    float stepAngle = 0.0f;                   // degrees
    engine::Ref<engine::Transform> targetTS;  // the arm
    engine::Ref<engine::Rigidbody> targetRB;  // not used by the logic
    glm::vec3 axis{0.0f, 0.0f, 1.0f};         // local to the arm
    bool onlyOpenMode = false;                // "ButtonMachineryClose" is ignored
    bool multipleControlMode = false;         // only the counting messages control the gate

    void ResetAsync() override;
    void Clear() override;
    void OnDestroy() override;
    void Update() override;
    void FixedUpdate() override;
    void CheckMachineryValid(MachineryReport& report) override;

    void ButtonMachineryPush();
    void ButtonMachineryOpen();
    void ButtonMachineryClose();
    void ButtonMachinerySummator(engine::Mask index);
    void ButtonMachinerySubtracter(engine::Mask index);

    bool isTurning() const { return startRotate; }

private:
    void StartStep();
    void AimAxis(int index);
    void StopEndTimer();

    bool startRotate = false, isPush = false, isRotating = false;
    TimerHandle fixedUpdateTimer;
    glm::quat targetQuaternion{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 newAxis{0.0f, 0.0f, 1.0f};
    int axisIndex = -1;
    bool _loggedNoAxis = false;
};

}  // namespace game
