// ShakeCameraMachinery: shakes the camera a set number of times after a signal or the player's
// arrival, or on and on at random intervals while it is open or the player stays in its volume.
#pragma once

#include "game/camera/CameraModifier.h"
#include "game/machinery/framework/BaseMachinery.h"

namespace engine {
class Collider;
}

namespace game {

class ShakeCameraMachinery : public BaseMachinery {
    ENGINE_COMPONENT(ShakeCameraMachinery)
public:
    bool timesMode = false;
    int shakeTimes = 0;
    float delay = 0.0f;
    float minInterval = 0.0f;
    float maxInterval = 5.0f;
    float _offset = 0.2f;
    float _duration = 0.5f;

    void Activate() override;
    void ResetAsync() override;
    void Clear() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerStay(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

    void ButtonMachineryOpen();
    void ButtonMachineryClose();

    int shakes() const { return _shakes; }
    bool paused() const { return isPause; }

private:
    void StartCounted();
    void Schedule();
    void Shake();
    float DrawInterval() const;
    void StopTimers();

    TimerHandle OnceTimer;
    TimerHandle StartTimer_;
    CameraModifierPtr modifier;
    bool isPause = true;
    bool isOpenM = false;
    float shakeCount = 0.0f;
    int _shakes = 0;
};

}  // namespace game
