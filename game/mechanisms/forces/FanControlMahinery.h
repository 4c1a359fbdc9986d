// FanControlMahinery: a fan that signals switch on and off. While open it blows like a plain fan,
// shows its wind, spins its blades ("fan_fast") and hums; closed it is still ("Empty") and silent.
#pragma once

#include "engine/core/Ref.h"
#include "game/machinery/framework/UniversalMachinery.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

namespace game {

class AnimatorProxy;

class FanControlMahinery : public UniversalMachinery {
    ENGINE_COMPONENT(FanControlMahinery)
public:
    float DefaultForce = 0.0f;
    bool OnlyBall = false;
    bool MachineryControl = false;  // obeys "ButtonMachineryOpen" / "ButtonMachineryClose"
    bool Open = false;              // blowing
    bool BallTakeEffect = true;     // the ball is affected

    void OnInit(PartManager* mgr, PartEntity* pe) override;
    void ResetAsync() override;
    void Activate() override;
    void OnTriggerStay(engine::Collider* other) override;

    void ButtonMachineryOpen();
    void ButtonMachineryClose();
    // Wind, blades and hum follow `Open`.
    void UpdateFanState();

    // Whether the fan's two hum sources are playing (there is no sound device behind them yet; the
    // flag is what a source would be told).
    bool fanAudioPlaying() const { return _fanAudioPlaying; }

private:
    bool initialState = false;
    engine::Ref<AnimatorProxy> fanAni;
    engine::Ref<engine::GameObject> particle;
    bool _fanAudioPlaying = false;
};

}  // namespace game
