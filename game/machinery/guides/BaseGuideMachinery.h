// BaseGuideMachinery: the base of tutorial guides. When the ball reaches one it freezes the game
// (time scale 0, the ball static) and runs its steps on unscaled time until they are done; a reset
// or the stage's clear ends a running guide and gives the game its time back.
#pragma once

#include <cstdint>

#include "game/machinery/framework/BaseMachinery.h"
#include "game/machinery/guides/GuideKeys.h"

namespace engine {
class Collider;
}

namespace game {

class BaseGuideMachinery : public BaseMachinery {
    ENGINE_COMPONENT(BaseGuideMachinery)
public:
    bool Once = false;  // the guide runs only the first time

    void ResetAsync() override;
    void Clear() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void Update() override;

    bool started() const { return _started; }
    std::int32_t triggerCount() const { return _triggerCount; }

    virtual void GuideStart(engine::Collider* collider);
    // True when the guide is finished.
    virtual bool GuideUpdate() { return true; }
    virtual void GuideExit();

protected:
    BaseGuideMachinery() = default;

private:
    bool _started = false;
    std::int32_t _triggerCount = 0;
    GuideKeys keys;
};

}  // namespace game
