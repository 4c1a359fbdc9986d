// BallExchangeMachinery: a cradle holding a spare ball. The player's ball rolling in is swapped for
// the held one; as a trap it captures the player's ball instead and the next spare ball is brought
// from the barrel. Its state and held ball are saved when the player reaches a new part and put
// back after a failure.
#pragma once

#include <string>

#include "engine/anim/Tween.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "game/machinery/exchangers/EBallExchangerState.h"
#include "game/machinery/framework/BallExchangerBase.h"
#include "game/timing/ITimer.h"

namespace engine {
class Animator;
class Collider;
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class BallEntity;

class BallExchangeMachinery : public BallExchangerBase {
    ENGINE_COMPONENT(BallExchangeMachinery)
public:
    static inline int BALL_INSTANTIATE_ID = 1;

    engine::Ref<engine::GameObject> machineryInstance;
    bool as_trap = false;
    float rotateDuration = 1.0f;
    engine::Ref<BallEntity> ballEntity;
    engine::MaterialPtr ballMaterial;
    bool startOwn = false;
    float observeTime = 0.0f;
    float delayTime = 1.0f;
    bool trap_static = false;
    bool only_once = false;
    bool slow_ball = false;

    BallEntity* currentBall() const { return _currentBall.Get(); }
    void setCurrentBall(BallEntity* ball) { _currentBall = ball; }
    EBallType ballType() const;
    EBallExchangerState state() const { return _state; }
    bool dualSwap() const { return _dualSwap; }

    // The barrel's view.
    EBallType HeldBallType() const override { return ballType(); }
    bool StartsInBarrel() const override { return startOwn; }
    void HoldBall(BallEntity* ball) override { _currentBall = ball; }
    BallEntity* TakeCurrentBall(float delay) override;
    void SaveSnapshot() override;
    void LoadSnapshot() override;

    void OnInit(PartManager* mgr, PartEntity* pe) override;
    void Activate() override;
    void Clear() override;
    void OnDestroy() override;

    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    void OnTriggerStay(engine::Collider* other) override;

    // Animation events.
    void OnSwapCompleted();
    void OnPlayRotateMusicEffect();
    void OnPlayCaptureMusicEffect();

private:
    void FindNodes();
    void InternalReset();
    void StopMotion();
    bool IsPlayerBall(const engine::Collider* other) const;
    void OnArrival(engine::Collider* other);
    void OnDeparture(engine::Collider* other);
    void SwapStart();
    void ResetAnimation();
    void Play(const char* stateName);
    // Parents `ball` under the slot the arriving ball goes to, at its origin.
    void SeatInSlot(BallEntity* ball);
    void TurnCameraToAngleNode();
    // The part of a trap capture after the observation delay: the next ball is brought.
    void BringNextBall();

    engine::Ref<BallEntity> _currentBall;
    engine::Ref<engine::Transform> _enterOffset;
    engine::Ref<engine::Transform> _keepOffset;
    engine::Ref<engine::Animator> _animator;
    bool _dualSwap = false;
    EBallExchangerState _state = EBallExchangerState::Waited;
    engine::Tween _moveTween;
    TimerHandle _delayTimer;
    TimerHandle _observeTimer;  // a trap's observation delay; a failure reset stops it
    EBallExchangerState _snapshotState = EBallExchangerState::Waited;
    engine::Ref<BallEntity> _snapeshotBall;
};

}  // namespace game
