// RoadPushMachinery: a road plank that drops for a moment once a pushed box and then the ball have
// left it: it falls under physics for 0.4 s and freezes where it is. The ball coming back onto it
// before leaving again puts the drop off until that second leaving.
#pragma once

#include "engine/core/Ref.h"
#include "game/machinery/framework/UniversalMachinery.h"
#include "game/timing/ITimer.h"

namespace engine {
class Collider;
class Rigidbody;
class Transform;
}  // namespace engine

namespace game {

class RoadPushMachinery : public UniversalMachinery {
    ENGINE_COMPONENT(RoadPushMachinery)
public:
    static constexpr float kDropTime = 0.4f;

    engine::Ref<engine::Transform> box;     // the pushed box
    engine::Ref<engine::Rigidbody> roadRB;  // the plank; starts kinematic

    void ResetAsync() override;
    void Clear() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerStay(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    void CheckMachineryValid(MachineryReport& report) override;

    bool dropped() const { return _dropped; }

private:
    bool IsBox(engine::Collider* other) const;
    void StopTimer();
    bool isBallExit = false, isBoxExit = false, startUpdate = false;
    bool _dropped = false;
    TimerHandle _delayTimer;
};

}  // namespace game
