/*
 * Trades the player's ball for a held one or, as a trap, keeps the player's ball and asks the
 * stage for the next. _state orders the steps: OnArrival enters Trapping or Changing, SwapStart
 * plays the animation, OnSwapCompleted does the handover, and OnDeparture settles the state when
 * the player's ball has left. TakeCurrentBall gives out a held ball through Takeing and the same
 * OnSwapCompleted. Without an animator, OnSwapCompleted is called directly. SaveSnapshot and
 * LoadSnapshot restore the state and the held ball from a hidden copy.
 */
#include "game/machinery/exchangers/BallExchangeMachinery.h"

#include <fmt/format.h>

#include "engine/anim/Animator.h"
#include "engine/anim/Tweens.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderFieldTraits.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "game/ball/BallController.h"
#include "game/ball/BallEntity.h"
#include "game/ball/BallManager.h"
#include "game/camera/CameraController.h"
#include "game/data/LanguageDefine.h"
#include "game/data/LanguageManager.h"
#include "game/machinery/buttons/MachinerySound.h"
#include "game/machinery/framework/TriggerProxy.h"
#include "game/stage/StageManager.h"
#include "game/timing/TimerManager.h"

namespace game {

ENGINE_REGISTER(BallExchangeMachinery, BallExchangerBase) {
    type.Field("machineryInstance", &BallExchangeMachinery::machineryInstance);
    type.Field("as_trap", &BallExchangeMachinery::as_trap);
    type.Field("rotateDuration", &BallExchangeMachinery::rotateDuration);
    type.Field("ballEntity", &BallExchangeMachinery::ballEntity);
    type.Field("ballMaterial", &BallExchangeMachinery::ballMaterial);
    type.Field("startOwn", &BallExchangeMachinery::startOwn);
    type.Field("observeTime", &BallExchangeMachinery::observeTime);
    type.Field("delayTime", &BallExchangeMachinery::delayTime);
    type.Field("trap_static", &BallExchangeMachinery::trap_static);
    type.Field("only_once", &BallExchangeMachinery::only_once);
    type.Field("slow_ball", &BallExchangeMachinery::slow_ball);
    type.Handler("OnSwapCompleted", &BallExchangeMachinery::OnSwapCompleted);
    type.Handler("OnPlayRotateMusicEffect", &BallExchangeMachinery::OnPlayRotateMusicEffect);
    type.Handler("OnPlayCaptureMusicEffect", &BallExchangeMachinery::OnPlayCaptureMusicEffect);
}

namespace {
constexpr float kArriveSeconds = 0.25f;
constexpr float kCameraToHeldBallSeconds = 0.4f;
// Negative, so the added velocity opposes the motion: each OnTriggerStay call takes off a
// twentieth, and a speed of 10 becomes 9.5, then 9.025.
constexpr float kSlowBallFactor = -0.05f;

void PauseControl() {
    if (BallController* c = StageManager::inst().ballController.get()) c->pauseControl();
}
void ResumeControl() {
    if (BallController* c = StageManager::inst().ballController.get()) c->resumeControl();
}
engine::Transform* ActiveChild(engine::Transform* t, const char* name) {
    engine::Transform* c = t->Find(name);
    return c && c->gameObject()->activeInHierarchy() ? c : nullptr;
}
}  // namespace

EBallType BallExchangeMachinery::ballType() const {
    BallEntity* ball = _currentBall.Get();
    return ball ? ball->type : EBallType::None;
}

// Either slot may be absent and stay null, so the code that uses them tests them first.
void BallExchangeMachinery::FindNodes() {
    engine::Transform* t = transform();
    _enterOffset = t->Find("swap_ball_base/center/enter");
    _keepOffset = t->Find("swap_ball_base/center/keep");
}

void BallExchangeMachinery::Play(const char* stateName) {
    if (engine::Animator* a = _animator.Get()) a->Play(stateName, 0, 0.0f);
}

// Ends the arrival tween and the take-out delay, but not the observation timer, which Clear,
// OnDestroy and LoadSnapshot stop themselves.
void BallExchangeMachinery::StopMotion() {
    if (_moveTween.IsActive()) _moveTween.Kill(false);
    _moveTween = engine::Tween();
    if (_delayTimer) _delayTimer->Stop();
    _delayTimer.reset();
}

void BallExchangeMachinery::OnInit(PartManager* mgr, PartEntity* pe) {
    BaseMachinery::OnInit(mgr, pe);
    auto bindProxy = [&](const char* path, bool enter) {
        engine::Transform* node = transform()->Find(path);
        if (!node) return;
        auto* proxy = node->gameObject()->GetComponent<TriggerProxy>();
        if (!proxy) proxy = node->gameObject()->AddComponent<TriggerProxy>();
        // An inactive node or a disabled proxy gets no handler, so that side of the station does
        // not react through it.
        if (!node->gameObject()->activeInHierarchy() || !proxy->enabled()) return;
        auto handler = Bound([this, enter](engine::Collider* c) { enter ? OnArrival(c) : OnDeparture(c); });
        if (enter)
            proxy->TriggerEnter = handler;
        else
            proxy->TriggerExit = handler;
    };
    bindProxy("swap_ball_base/TiggerEnter", true);
    bindProxy("swap_ball_base/TiggerLeave", false);

    _animator = gameObject()->GetComponent<engine::Animator>();
    // A ball already placed in the keep slot is adopted before InternalReset runs, which then does
    // not build a second one.
    if (engine::Transform* placed = transform()->Find("swap_ball_base/center/keep/currentBall")) {
        _currentBall = placed->gameObject()->GetComponent<BallEntity>();
        if (BallEntity* ball = _currentBall.Get(); ball && ballMaterial) ball->SetMaterial(ballMaterial);
    }
    // The order matters: InternalReset settles the state and the held ball, and SaveSnapshot
    // copies both, so the first snapshot is the starting condition.
    InternalReset();
    SaveSnapshot();
    if (BallManager* balls = StageManager::inst().ballManager.get()) balls->InitializeBarrel(this);
}

void BallExchangeMachinery::InternalReset() {
    FindNodes();
    StopMotion();
    _dualSwap = false;
    // A trap starts Empty and gets its ball from the player. An exchanger starts Waited, with a
    // ball built from ballEntity unless one is already held.
    if (as_trap) {
        _state = EBallExchangerState::Empty;
        return;
    }
    _state = EBallExchangerState::Waited;
    const BallEntity* source = ballEntity.Get();
    if (!source || _currentBall) return;
    engine::Transform* keep = _keepOffset.Get();
    BallEntity* ball = BallEntity::Instantiate(source, keep ? keep : transform(), false);
    if (!ball) return;
    ball->transform()->SetLocalPosition(glm::vec3(0.0f));
    ball->SetStatic(true);
    ball->gameObject()->SetActive(true);
    // The running number tells the copies apart: a source named Wood with the counter at 7 gives
    // Wood(7).
    ball->gameObject()->SetName(fmt::format("{}({})", source->gameObject()->name(), BALL_INSTANTIATE_ID++));
    if (ballMaterial) ball->SetMaterial(ballMaterial);
    _currentBall = ball;
}

void BallExchangeMachinery::ResetAnimation() {
    if (!_animator) return;
    if (!as_trap) {
        Play("normal");
    } else if (_currentBall) {
        // A trap that holds a ball shows it captured, whatever its state.
        Play("capture");
    } else if (only_once && _state == EBallExchangerState::Waited) {
        // Waited without a ball is how OnDeparture marks a once-only trap as used up, so it is
        // shown closed.
        Play("close");
    } else {
        Play(_state == EBallExchangerState::Waited ? "capture" : "normal");
    }
}

void BallExchangeMachinery::Activate() {
    ResetAnimation();
    BaseMachinery::Activate();
}

void BallExchangeMachinery::Clear() {
    StopMotion();
    if (_observeTimer) _observeTimer->Stop();
    _observeTimer.reset();
    BaseMachinery::Clear();
}

void BallExchangeMachinery::OnDestroy() {
    StopMotion();
    if (_observeTimer) _observeTimer->Stop();
    _observeTimer.reset();
    BaseMachinery::OnDestroy();
}

bool BallExchangeMachinery::IsPlayerBall(const engine::Collider* other) const {
    BallEntity* ball = StageManager::inst().currentBall();
    if (!entity() || !ball || !other || other->gameObject() != ball->gameObject()) return false;
    // Just after a capture the held ball and the stage's current ball are the same object. This
    // test keeps the trapped ball from counting as an arrival or a departure.
    return ball != _currentBall.Get();
}

void BallExchangeMachinery::OnTriggerEnter(engine::Collider* other) {
    // A trap listens on its own collider as well as the child triggers. If both report one entry,
    // the state test in OnArrival drops the second.
    if (as_trap) OnArrival(other);
}

void BallExchangeMachinery::OnTriggerExit(engine::Collider* other) {
    if (as_trap) OnDeparture(other);
}

void BallExchangeMachinery::OnTriggerStay(engine::Collider* other) {
    BallEntity* held = _currentBall.Get();
    // Only the held ball is braked, and only in Waited, so the player's ball arriving beside it
    // keeps its speed.
    if (!slow_ball || _state != EBallExchangerState::Waited || !held || !other) return;
    if (other->gameObject() != held->gameObject()) return;
    if (engine::Rigidbody* rb = other->attachedRigidbody())
        rb->AddForce(rb->velocity() * kSlowBallFactor, engine::ForceMode::VelocityChange);
}

void BallExchangeMachinery::OnArrival(engine::Collider* other) {
    if (!IsPlayerBall(other)) return;
    BallEntity* ball = StageManager::inst().currentBall();
    if (as_trap) {
        if (_state != EBallExchangerState::Empty) return;
        // The state changes before anything moves, so further entries are turned away while this
        // one is under way.
        _state = EBallExchangerState::Trapping;
        engine::Transform* keep = _keepOffset.Get();
        // Without an active keep slot or an enter slot there is nowhere to draw the ball, so it is
        // captured where it is.
        if (!keep || !keep->gameObject()->activeInHierarchy() || !_enterOffset) {
            SwapStart();
            return;
        }
    } else {
        if (_state != EBallExchangerState::Waited) return;
        _state = EBallExchangerState::Changing;
    }
    // The slots change roles after each completed swap: from a fresh start the first ball is drawn
    // to enter and the next to keep, where the ball given out before it had been.
    engine::Transform* slot = _dualSwap ? _keepOffset.Get() : _enterOffset.Get();
    if (!slot) {
        SwapStart();
        return;
    }
    // Held still so that physics does not pull the ball off the tween's path.
    ball->SetStatic(true);
    _moveTween = OwnTween(
        engine::Tweens::Move(ball->transform(), slot->position(), kArriveSeconds).OnComplete(Bound([this] {
            SwapStart();
        })));
}

// Parenting the ball to the slot lets the slot's motion carry it, and the zero local position
// centres it there.
void BallExchangeMachinery::SeatInSlot(BallEntity* ball) {
    engine::Transform* slot = _dualSwap ? _keepOffset.Get() : _enterOffset.Get();
    if (!ball || !slot) return;
    ball->transform()->SetParent(slot, false);
    ball->transform()->SetLocalPosition(glm::vec3(0.0f));
}

void BallExchangeMachinery::TurnCameraToAngleNode() {
    engine::Transform* angle = ActiveChild(transform(), "camera_angle");
    if (!angle || angle->parent() != transform()) return;
    // Only the node's yaw is used; its pitch and roll have no effect on the camera.
    if (CameraController* cam = StageManager::inst().cameraController())
        cam->RotateTo(angle->eulerAngles().y, rotateDuration);
}

void BallExchangeMachinery::SwapStart() {
    // Only the two arrival states may begin a swap, so a call in any other state does nothing.
    if (_state != EBallExchangerState::Trapping && _state != EBallExchangerState::Changing) return;
    _moveTween = engine::Tween();
    if (!_animator) {
        OnSwapCompleted();
        return;
    }
    BallEntity* ball = StageManager::inst().currentBall();
    // Seating needs both slots; with one missing the ball keeps its place and the animation still
    // plays.
    if (_keepOffset && _enterOffset) SeatInSlot(ball);
    if (_state == EBallExchangerState::Trapping) {
        Play("capture");
        return;
    }
    Play(_dualSwap ? "swap2" : "swap1");
    TurnCameraToAngleNode();
}

void BallExchangeMachinery::OnSwapCompleted() {
    // Flipped on each completion, so an exchanger plays swap1, then swap2, then swap1 again, with
    // the arrival slot changing in step.
    _dualSwap = !_dualSwap;
    StageManager& stage = StageManager::inst();
    switch (_state) {
        case EBallExchangerState::Trapping: {
            _currentBall = stage.currentBall();
            if (BallEntity* held = _currentBall.Get()) held->SetStatic(trap_static);
            // Control stays off while the trapped ball is observed. BringNextBall gives it back,
            // at once when observeTime is 0 or less.
            PauseControl();
            _state = EBallExchangerState::Waited;  // holds a spare ball from now on
            if (observeTime <= 0.0f) {
                BringNextBall();
                return;
            }
            if (_observeTimer) _observeTimer->Stop();
            _observeTimer = Once(observeTime, [this] {
                _observeTimer.reset();
                BringNextBall();
            });
            return;
        }
        case EBallExchangerState::Takeing:
            // The ball is handed over before the reference is cleared. Leaving then lasts until
            // OnDeparture sees the player's ball go out.
            stage.EndConsumeBall(this, _currentBall.Get());
            _currentBall = nullptr;
            _state = EBallExchangerState::Leaving;
            return;
        case EBallExchangerState::Changing: {
            BallEntity* held = _currentBall.Get();
            if (held) {
                if (CameraController* cam = stage.cameraController())
                    cam->MoveTo(held->transform()->position(), kCameraToHeldBallSeconds);
                // The held ball is released before the swap, since it is the one the player gets.
                held->SetStatic(false);
            }
            // What SwapBall returns becomes the new held ball, which the next arrival can swap for
            // in turn.
            _currentBall = stage.SwapBall(this, held);
            _state = EBallExchangerState::Leaving;
            return;
        }
        default:
            return;
    }
}

void BallExchangeMachinery::BringNextBall() {
    // Control comes back before a ball is asked for, so it is not left paused when there is none
    // and the method returns early.
    ResumeControl();
    StageManager& stage = StageManager::inst();
    std::string text = LanguageManager::inst().GetText(LanguageDefine::Names::NoBall);
    BallEntity* next = stage.ConsumeBall(observeTime + delayTime, text);
    if (!next) return;
    stage.EndTrapBall(this);
    if (CameraController* cam = stage.cameraController())
        cam->MoveTo(next->transform()->position(), delayTime);
}

void BallExchangeMachinery::OnDeparture(engine::Collider* other) {
    if (!IsPlayerBall(other) || _state != EBallExchangerState::Leaving) return;
    if (as_trap && only_once) {
        // A used once-only trap rests in Waited without a ball. OnArrival accepts a trap only in
        // Empty, so it captures nothing more until a snapshot is loaded.
        _state = EBallExchangerState::Waited;
        Play("close");
        return;
    }
    // An exchanger left without a ball becomes Empty, and OnArrival then ignores it, because a
    // swap must start from Waited.
    _state = _currentBall ? EBallExchangerState::Waited : EBallExchangerState::Empty;
}

// Returns the ball at once, but the handover follows only after the delay and the animation.
// Takeing is set straight away, so a second call meanwhile gets null. It also returns null when no
// ball is held or the state is not Waited.
BallEntity* BallExchangeMachinery::TakeCurrentBall(float delay) {
    BallEntity* held = _currentBall.Get();
    if (!held || _state != EBallExchangerState::Waited) return nullptr;
    _state = EBallExchangerState::Takeing;
    PauseControl();
    if (_delayTimer) _delayTimer->Stop();
    _delayTimer = Once(delay, [this] {
        _delayTimer.reset();
        // Comes before the state test, so control returns even if the state has moved on during
        // the delay.
        ResumeControl();
        if (_state != EBallExchangerState::Takeing) return;
        if (!_animator)
            OnSwapCompleted();
        else
            Play(as_trap ? "release" : (_dualSwap ? "swap2" : "swap1"));
    });
    TurnCameraToAngleNode();
    return held;
}

void BallExchangeMachinery::SaveSnapshot() {
    _snapshotState = _state;
    // The earlier copy is destroyed first, so at most one hidden ball exists per station.
    if (BallEntity* old = _snapeshotBall.Get()) old->Destroy(false);
    _snapeshotBall = nullptr;
    BallEntity* held = _currentBall.Get();
    if (!held) return;
    // A copy is needed because the held ball itself can be given to the player before the snapshot
    // is loaded.
    BallEntity* copy = BallEntity::Instantiate(held, transform(), true);
    if (!copy) return;
    copy->SetStatic(true);
    copy->gameObject()->SetActive(false);
    copy->gameObject()->SetName("_snapeshotBall");
    _snapeshotBall = copy;
}

void BallExchangeMachinery::LoadSnapshot() {
    FindNodes();
    StopMotion();
    // The observation delay of the attempt that failed must not bring a ball into this one.
    if (_observeTimer) _observeTimer->Stop();
    _observeTimer.reset();
    // The ball held now is discarded and a new one is made from the saved copy, which stays
    // untouched for further loads.
    if (BallEntity* held = _currentBall.Get()) held->Destroy(false);
    _currentBall = nullptr;
    _dualSwap = false;
    _state = _snapshotState;
    if (BallEntity* saved = _snapeshotBall.Get()) {
        BallEntity* ball = BallEntity::Instantiate(saved, transform(), true);
        if (ball) {
            ball->SetStatic(true);
            ball->gameObject()->SetName("currentBall");
            ball->gameObject()->SetActive(true);
            _currentBall = ball;
            engine::Transform* keep = _keepOffset.Get();
            engine::Transform* enter = _enterOffset.Get();
            if (keep && keep->gameObject()->activeInHierarchy() && enter) {
                // With _dualSwap back at false an arriving ball goes to enter, so an exchanger's
                // own ball must sit in keep. A trap's ball goes to enter, where a first capture
                // seats it.
                ball->transform()->SetParent(as_trap ? enter : keep, false);
                ball->transform()->SetLocalPosition(glm::vec3(0.0f));
                ball->transform()->SetLocalEulerAngles(saved->transform()->localEulerAngles());
            }
        }
    }
    // Comes last because the pose is chosen from the state and the held ball restored above.
    ResetAnimation();
}

void BallExchangeMachinery::OnPlayRotateMusicEffect() {
    PlayMachinerySound(this, "rotate");
}

void BallExchangeMachinery::OnPlayCaptureMusicEffect() {
    PlayMachinerySound(this, "Capture");
}

}  // namespace game
