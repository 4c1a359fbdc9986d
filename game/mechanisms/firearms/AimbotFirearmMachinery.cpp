/*
 * Turns a pedestal and a barrel towards a target frame by frame and puts a warning before
 * automatic shots. The inherited loop timer calls FireOneBatch, which freezes the ball's place in
 * alertPosition and the shot's direction in a timer callback. While waitAlert is set, Update aims
 * at that frozen place; otherwise it follows the live ball as long as trackingBall is set.
 * StopFire ends the tracking and starts a repeating timer that runs RecoverRotate until both parts
 * are back at the rotations OnInit recorded, so OnInit has to come first.
 */
#include "game/mechanisms/firearms/AimbotFirearmMachinery.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "game/ball/BallEntity.h"
#include "game/mechanisms/firearms/AimMarkers.h"
#include "game/mechanisms/firearms/FirearmMath.h"
#include "game/stage/StageManager.h"

namespace game {

ENGINE_REGISTER(AimbotFirearmMachinery, ContinualFirearmMachinery) {
    type.Field("alertTime", &AimbotFirearmMachinery::alertTime);
    type.Field("rotateSpeed", &AimbotFirearmMachinery::rotateSpeed);
    type.Field("pedestal", &AimbotFirearmMachinery::pedestal);
    type.Field("barrel", &AimbotFirearmMachinery::barrel);
    type.Field("alertSprite", &AimbotFirearmMachinery::alertSprite);
}

namespace {
BallEntity* CurrentBall() {
    return IStagePlay::HasInstance() ? StageManager::inst().currentBall() : nullptr;
}
}  // namespace

// The rest pose is kept in local space, so it stays right when the object carrying the turret has
// moved or turned by the time the parts go back to it.
void AimbotFirearmMachinery::OnInit(PartManager* mgr, PartEntity* pe) {
    ContinualFirearmMachinery::OnInit(mgr, pe);
    if (engine::Transform* p = pedestal.Get()) _pedestalRotate = p->localRotation();
    if (engine::Transform* b = barrel.Get()) _barrelRotate = b->localRotation();
}

void AimbotFirearmMachinery::StopAimTimers() {
    if (_alertTimer) _alertTimer->Stop();
    _alertTimer.reset();
    if (_stopTimer) _stopTimer->Stop();
    _stopTimer.reset();
}

// The return to rest has to end here: RecoverRotate and Update would otherwise turn the same two
// parts towards different goals.
void AimbotFirearmMachinery::StartFire(bool switchMode) {
    trackingBall = fireMode == FireMode::Auto;
    if (_stopTimer) _stopTimer->Stop();
    _stopTimer.reset();
    ContinualFirearmMachinery::StartFire(switchMode);
}

// Leaves _alertTimer running, so a shot whose marker is already up still goes off. A run that uses
// up its count also ends through this method, and cancelling here could cost it its last shot.
void AimbotFirearmMachinery::StopFire() {
    trackingBall = false;
    if (_stopTimer) _stopTimer->Stop();
    _stopTimer = StartTimer(0.0f, 0.0f, -1, [this] { RecoverRotate(); });
    ContinualFirearmMachinery::StopFire();
}

void AimbotFirearmMachinery::Update() {
    if (!entity()) return;
    glm::vec3 target;
    // The warned spot wins over the live ball, so the barrel stays on the place the shot will go
    // to even while the ball rolls away.
    if (waitAlert) {
        target = alertPosition;
    } else if (BallEntity* ball = CurrentBall(); trackingBall && ball) {
        // alertPosition has the same 0.15 taken off, so changing between the two targets does not
        // shift the aim in height.
        target = ball->transform()->position() - glm::vec3(0.0f, 0.15f, 0.0f);
    } else {
        return;
    }
    RotatePedestal(target);
    RotateBarrel(target);
}

void AimbotFirearmMachinery::RotatePedestal(const glm::vec3& target) {
    engine::Transform* p = pedestal.Get();
    if (!p) return;
    glm::vec3 d = target - p->position();
    // Without the height difference the pedestal gets a level heading; the tilt is left to the
    // barrel. A ball straight above or below leaves no heading at all, and the pedestal then holds
    // still.
    d.y = 0.0f;
    if (glm::dot(d, d) < FirearmMath::kNearZero) return;
    // The turn is capped per frame: at 90 degrees per second and a frame of 0.02 s it is at most
    // 1.8 degrees.
    p->SetRotation(FirearmMath::RotateTowards(p->rotation(), FirearmMath::LookRotation(d),
                                              rotateSpeed * engine::Time::deltaTime));
}

void AimbotFirearmMachinery::RotateBarrel(const glm::vec3& target) {
    engine::Transform* b = barrel.Get();
    if (!b) return;
    const glm::vec3 d = target - b->position();
    if (glm::dot(d, d) < FirearmMath::kNearZero) return;
    b->SetRotation(FirearmMath::RotateTowards(b->rotation(), FirearmMath::LookRotation(d),
                                              rotateSpeed * engine::Time::deltaTime));
}

void AimbotFirearmMachinery::RecoverRotate() {
    // A quarter of the aiming speed: 90 degrees per second and a 0.02 s tick give 0.45 degrees.
    const float step = rotateSpeed * engine::Time::deltaTime * 0.25f;
    bool rested = true;
    if (engine::Transform* p = pedestal.Get()) {
        p->SetLocalRotation(FirearmMath::RotateTowards(p->localRotation(), _pedestalRotate, step));
        // Measured after the step, with 0.1 degree of tolerance. A part that is not set counts as
        // rested, so it cannot keep the timer alive.
        rested = rested && FirearmMath::Angle(p->localRotation(), _pedestalRotate) <= 0.1f;
    }
    if (engine::Transform* b = barrel.Get()) {
        b->SetLocalRotation(FirearmMath::RotateTowards(b->localRotation(), _barrelRotate, step));
        rested = rested && FirearmMath::Angle(b->localRotation(), _barrelRotate) <= 0.1f;
    }
    if (rested) {
        // Stopped from inside its own tick: the handle is dropped after the call returns.
        if (TimerHandle timer = std::move(_stopTimer)) timer->Stop();
    }
}

void AimbotFirearmMachinery::FireOneBatch() {
    BallEntity* ball = CurrentBall();
    if (!ball) return;
    engine::Transform* muzzle = NextFireBarrel();
    if (!muzzle) return;
    // A new batch replaces the pending one, so at most one warned shot is waiting at a time.
    if (_alertTimer) _alertTimer->Stop();
    _alertTimer.reset();
    if (fireMode != FireMode::Auto) {
        // The timer stopped above would have cleared this flag; left set, it would hold Update on
        // the old spot.
        waitAlert = false;
        ExpireBullet(CreateOneBullet(muzzle->position(), muzzle->up()));
        return;
    }
    const glm::vec3 ballPos = ball->transform()->position();
    const glm::vec3 dir = ballPos - muzzle->position();
    const float m = glm::length(dir);
    if (m < FirearmMath::kNearZero) return;
    // Fixed now, at the moment of the warning: the delayed shot keeps this direction however far
    // the ball or the barrel moves meanwhile.
    const glm::vec3 shot = dir / m;
    waitAlert = true;
    alertPosition = ballPos - glm::vec3(0.0f, 0.15f, 0.0f);
    if (alertTime > 0.0f) AimMarkers::Create(alertSprite.Get(), ballPos, alertTime);
    engine::Ref<engine::Transform> muzzleRef(muzzle);
    // The muzzle's position is read when the shot leaves, not now, and its handle is checked again
    // because the muzzle may be gone by then.
    _alertTimer = Once(alertTime > 0.0f ? alertTime : 0.0f, [this, muzzleRef, shot] {
        if (engine::Transform* mz = muzzleRef.Get()) ExpireBullet(CreateOneBullet(mz->position(), shot));
        // Holds the aim on the spot for another 0.15 s after the shot. Kept in the same handle,
        // this second wait can be cancelled by StopAimTimers too.
        _alertTimer = Once(0.15f, [this] {
            _alertTimer.reset();
            waitAlert = false;
        });
    });
}

// Snaps both parts to rest instead of turning them. The timers go first, so that no delayed shot
// or recovery step runs after the reset.
void AimbotFirearmMachinery::ResetAsync() {
    StopAimTimers();
    if (engine::Transform* p = pedestal.Get()) p->SetLocalRotation(_pedestalRotate);
    if (engine::Transform* b = barrel.Get()) b->SetLocalRotation(_barrelRotate);
    waitAlert = false;
    trackingBall = false;
    ContinualFirearmMachinery::ResetAsync();
}

// Both timers call back into this object, so neither may stay running once it is cleared.
void AimbotFirearmMachinery::Clear() {
    ContinualFirearmMachinery::Clear();
    StopAimTimers();
}

}  // namespace game
