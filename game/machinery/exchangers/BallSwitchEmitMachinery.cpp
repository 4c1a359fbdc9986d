/*
 * Pairs two entries of the current ball into one crossing of the gate. The first entry stores the
 * ball and its side; a second one from the opposite side swaps the ball for a copy of the template
 * when the kinds differ, and sets its velocity. Both volumes report to OnSideEnter, and the stored
 * entry is dropped after the second entry or on a reset. The pauses run on timers in _timers,
 * which reset, clear and destroy all stop.
 */
#include "game/machinery/exchangers/BallSwitchEmitMachinery.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderFieldTraits.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "game/ball/BallController.h"
#include "game/ball/BallEntity.h"
#include "game/machinery/exchangers/BallSwitchMachinery.h"
#include "game/machinery/framework/TriggerProxy.h"
#include "game/stage/StageManager.h"
#include "game/timing/TimerManager.h"

namespace game {

ENGINE_REGISTER(BallSwitchEmitMachinery, UniversalMachinery) {
    type.Field("ballEntity", &BallSwitchEmitMachinery::ballEntity);
    type.Field("ballMaterial", &BallSwitchEmitMachinery::ballMaterial);
    type.Field("velocity", &BallSwitchEmitMachinery::velocity);
    type.Field("TriggerLeft", &BallSwitchEmitMachinery::TriggerLeft);
    type.Field("TriggerRight", &BallSwitchEmitMachinery::TriggerRight);
}

void BallSwitchEmitMachinery::OnInit(PartManager* mgr, PartEntity* pe) {
    UniversalMachinery::OnInit(mgr, pe);
    auto listen = [&](TriggerProxy* proxy, int side) {
        if (!proxy) return;
        // Listeners already there keep listening.
        auto before = proxy->TriggerEnter;
        // Bound makes this handler inert once the mechanism is cleared or destroyed, while the
        // earlier listener chained before it still runs.
        auto own = Bound([this, side](engine::Collider* c) { OnSideEnter(c, side); });
        proxy->TriggerEnter = [before, own](engine::Collider* c) {
            if (before) before(c);
            own(c);
        };
    };
    listen(TriggerLeft.Get(), 1);
    listen(TriggerRight.Get(), -1);
}

// Without `control` the gate ignores entries for `seconds`; with it the player's control is
// suspended instead, and the timer gives it back.
void BallSwitchEmitMachinery::Pause(float seconds, bool control) {
    if (!control) {
        pauseTrigger = true;
        _timers.Add(Once(seconds, [this] { pauseTrigger = false; }));
        return;
    }
    BallController* controller = StageManager::inst().ballController.get();
    if (!controller) return;
    controller->pauseControl();
    // Stopped by a reset, it resumes nothing: the controller's start has freed control already.
    _timers.Add(Once(seconds, [] {
        if (BallController* c = StageManager::inst().ballController.get()) c->resumeControl();
    }));
}

void BallSwitchEmitMachinery::OnSideEnter(engine::Collider* other, int side) {
    StageManager& stage = StageManager::inst();
    BallEntity* ball = stage.currentBall();
    const BallEntity* pattern = ballEntity.Get();
    if (pauseTrigger || !pattern || !ball || !other || other->gameObject() != ball->gameObject()) return;
    if (!lastEnterBall) {
        lastEnterBall = ball;
        lastLeft = side;
        return;
    }
    // This also runs when the ball comes back on the same side, so every second entry is followed
    // by half a second in which the gate ignores entries.
    Pause(kPauseSeconds, false);
    if (side != lastLeft && ball == lastEnterBall.Get()) {
        // lastLeft gives the direction: at velocity 10, left (+1) then right shoots at 10 along
        // forward, and right (-1) then left at 10 against it. With no launch speed the ball's own
        // velocity is read here, before the swap replaces the ball.
        glm::vec3 newVelocity = velocity > 0.0f
                                    ? transform()->forward() * velocity * static_cast<float>(lastLeft)
                                    : ball->GetVelocity();
        BallEntity* target = nullptr;
        if (ball->type != pattern->type) {
            if (BallEntity* fresh = NewBallFrom(pattern)) {
                target = stage.SwitchBall(fresh, true);
                if (target && ballMaterial) target->SetMaterial(ballMaterial);
            }
        } else if (velocity > 0.0f) {
            // A ball already of the template's kind is only relaunched; without a launch speed it
            // rolls on unchanged.
            target = ball;
        }
        if (target) {
            if (engine::Rigidbody* rb = target->rigidBody()) rb->SetAngularVelocity(glm::vec3(0.0f));
            target->SetVelocity(newVelocity);
        }
        if (velocity > 0.0f) Pause(kPauseSeconds, true);
    }
    lastEnterBall = nullptr;
    lastLeft = 0;
}

void BallSwitchEmitMachinery::ResetAsync() {
    lastEnterBall = nullptr;
    lastLeft = 0;
    // Stopping the timers below also drops the one that would end this pause, so it is ended by
    // hand.
    pauseTrigger = false;
    _timers.StopAll();
    UniversalMachinery::ResetAsync();
}

void BallSwitchEmitMachinery::Clear() {
    _timers.StopAll();
    UniversalMachinery::Clear();
}

void BallSwitchEmitMachinery::OnDestroy() {
    _timers.StopAll();
    UniversalMachinery::OnDestroy();
}

}  // namespace game
