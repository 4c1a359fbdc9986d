// ScaleAndRotateMachinery: grows (or shrinks) a set of nodes to a scale while turning them by an
// angle over a time, started by a signal or by the player arriving.
#pragma once

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "game/machinery/framework/BaseMachinery.h"
#include "game/timing/ITimer.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine

namespace game {

class ScaleAndRotateMachinery : public BaseMachinery {
    ENGINE_COMPONENT(ScaleAndRotateMachinery)
public:
    std::vector<engine::Ref<engine::Transform>> targetList;
    glm::vec3 axis{0.0f, 1.0f, 0.0f};  // local to each node
    float targetAngle = 0.0f;          // degrees
    float targetScale = 0.0f;
    float targetTime = 0.0f;  // seconds; 0 or less applies the end at once
    bool isShow = false;      // the nodes are visible at start

    void OnInit(PartManager* mgr, PartEntity* pe) override;
    void ResetAsync() override;
    void Clear() override;
    void OnDestroy() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;

    void ButtonMachineryOpen();
    void StartScaling();

    bool isStarting() const { return _isStarting; }

private:
    void Finish();
    void StopTimer();

    TimerHandle onceTimer;
    bool _isStarting = false;
    std::vector<glm::vec3> axisList;    // world axes, unit; zero for a node that does not turn
    std::vector<float> scaleSpeedList;  // scale change per second
    std::vector<glm::quat> targetQuaternionList;
    std::vector<glm::quat> initQuaternion;
    std::vector<glm::vec3> initScale;
    bool _loggedNoAxis = false;
};

}  // namespace game
