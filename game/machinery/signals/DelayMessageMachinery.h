// DelayMessageMachinery: a relay that passes the messages it receives on to its targets after a
// delay, one target at a time or all at once, and that can produce open or close messages itself
// when the ball rolls through its own volume.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Value.h"
#include "game/machinery/buttons/TimerSet.h"
#include "game/machinery/framework/BaseMachinery.h"

namespace engine {
class Collider;
}

namespace game {

class DelayMessageMachinery : public BaseMachinery {
    ENGINE_COMPONENT(DelayMessageMachinery)
public:
    std::vector<engine::Ref<BaseMachinery>> messageMachinery;
    float delayOpen = 0.0f;
    float intervalOpen = 0.0f;
    float delayClose = 0.0f;
    float intervalClose = 0.0f;
    bool queueMode = false;
    bool boardcast = false;
    bool isCloseMessage = false;
    float loopDelay = 0.0f;
    float loopInterval = 0.0f;
    int loopCount = 1;

    void OnInit(PartManager* mgr, PartEntity* pe) override;
    void ResetAsync() override;
    void Clear() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider* other) override;

    void ButtonMachineryPush();
    void ButtonMachineryOpen();
    void ButtonMachineryClose();
    void ButtonMachineryIncrement();
    void ButtonMachineryDecrement();
    void ButtonMachinerySummator(const engine::Value& value);
    void ButtonMachinerySubtracter(const engine::Value& value);

    int pendingRelays() const { return messageQueue.running(); }

private:
    void AddRelay(const char* message, const engine::Value& value, bool withValue, bool open);
    void Serve(std::size_t index, const std::string& message, const engine::Value& value, bool withValue);
    void StopAll();

    TimerSet messageQueue;
    engine::Ref<engine::Collider> selfCollider;
    TimerHandle loopTimer;
};

}  // namespace game
