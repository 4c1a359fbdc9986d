// TelescopicMachinery: an arm that shoots out along its right axis, draws back, waits and shoots
// out again. Signals start and stop it (Switch) or choose its speeds (Speed); in Loop it never stops.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "game/machinery/framework/UniversalMachinery.h"
#include "game/timing/ITimer.h"

namespace engine {
class Rigidbody;
class Transform;
}  // namespace engine

namespace game {

enum class TelescopicMode : int { Loop = 0, Switch = 1, Speed = 2 };
enum class StartupMode : int { Open = 0, Close = 1 };

class TelescopicMachinery : public UniversalMachinery {
    ENGINE_COMPONENT(TelescopicMachinery)
public:
    engine::Ref<engine::Transform> moveNode;  // the arm, with a non-kinematic body
    TelescopicMode mode = TelescopicMode::Switch;
    StartupMode startupMod = StartupMode::Open;
    float standardPopSpeed = 5.0f, standardShrinkSpeed = 5.0f;
    float lowPopSpeed = 1.0f, lowShrinkSpeed = 1.0f;
    float delayStartup = 0.0f;  // seconds
    float waitTime = 0.0f;      // seconds drawn back before the next shot

    void OnInit(PartManager* mgr, PartEntity* pe) override;
    void Activate() override;
    void ResetAsync() override;
    void Clear() override;
    void OnDestroy() override;
    void FixedUpdate() override;

    void ButtonMachineryOpen();
    void ButtonMachineryClose();

    bool simulating() const { return simulation; }
    bool goingOut() const { return curDir; }
    glm::vec3 startPosition() const { return startPos; }
    glm::vec3 endPosition() const { return endPos; }

private:
    void StartUp();
    void StopTimers();

    float speed = 0.0f;
    glm::vec3 startPos{0.0f}, endPos{0.0f}, targetPos{0.0f};
    engine::Ref<engine::Rigidbody> moveRigidigidbody;
    bool simulation = false, speedMode = true, curDir = true, waiting = false;
    TimerHandle initTimer, switchTimer, waitTimer;
};

}  // namespace game
