// EndPointEntity: the end of the stage. The ball entering its "TriggerProxy" child passes the
// stage after `delayTime`.
#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "game/timing/ITimer.h"

namespace engine {
class Collider;
}

namespace game {

class TriggerProxy;

class EndPointEntity : public engine::Behaviour {
    ENGINE_COMPONENT(EndPointEntity)
public:
    float delayTime = 0.0f;

    void Reset();
    void Activate();
    void Clear();
    bool pending() const { return _delayTimer && _delayTimer->runing(); }

    void Start() override;
    void OnDestroy() override;

private:
    void OnProxyEnter(engine::Collider* other);
    void StopTimer();
    engine::Ref<TriggerProxy> _triggerProxy;
    TimerHandle _delayTimer;
};

}  // namespace game
