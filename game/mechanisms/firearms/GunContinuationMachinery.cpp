/*
 * Runs one held timer whose ticks call CreateBullet. The first start creates the timer, a stop
 * pauses it, and later starts resume the same one, so repeated messages never stack a second
 * stream of shots. ResetAsync and Clear drop it, and only then does a start create a new timer
 * with the full delay and count.
 */
#include "game/mechanisms/firearms/GunContinuationMachinery.h"

#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "game/machinery/framework/MachineryDefine.h"
#include "game/mechanisms/firearms/BulletManger.h"

namespace game {

ENGINE_REGISTER(GunContinuationMachinery, UniversalMachinery) {
    type.Field("firePoint", &GunContinuationMachinery::firePoint);
    type.Field("isAutoFire", &GunContinuationMachinery::isAutoFire);
    type.Field("delay", &GunContinuationMachinery::delay);
    type.Field("bulletTemplate", &GunContinuationMachinery::bulletTemplate);
    type.Field("scale", &GunContinuationMachinery::scale);
    type.Field("mass", &GunContinuationMachinery::mass);
    type.Field("intervalTime", &GunContinuationMachinery::intervalTime);
    type.Field("bulletIsInfinite", &GunContinuationMachinery::bulletIsInfinite);
    type.Field("bulletCount", &GunContinuationMachinery::bulletCount);
    type.Field("lifeTime", &GunContinuationMachinery::lifeTime);
    type.Field("speed", &GunContinuationMachinery::speed);
    type.Handler(MachineryMessages::ButtonMachineryOpen, &GunContinuationMachinery::ButtonMachineryOpen);
    type.Handler(MachineryMessages::ButtonMachineryPush, &GunContinuationMachinery::ButtonMachineryPush);
    type.Handler(MachineryMessages::ButtonMachineryClose, &GunContinuationMachinery::ButtonMachineryClose);
}

void GunContinuationMachinery::Activate() {
    UniversalMachinery::Activate();
    if (isAutoFire) StartUpdateTimer();
}

void GunContinuationMachinery::StartUpdateTimer() {
    if (_updateTimer) {
        // Open and Push both end up here once a timer is held, whether it is paused, running or
        // finished.
        _updateTimer->Resume();
        return;
    }
    // bulletIsInfinite wins: bulletCount is then not read.
    const int count = bulletIsInfinite ? -1 : bulletCount;
    if (count == 0) return;  // nothing to fire (the timer service would fire once)
    // No completion: a used-up count leaves its finished timer held, so later starts do nothing.
    _updateTimer = StartTimer(delay, intervalTime, count, [this] { CreateBullet(); });
}

void GunContinuationMachinery::StopUpdateTimer() {
    // The handle is kept on purpose, since dropping it would make the next start begin a fresh
    // count.
    if (_updateTimer) _updateTimer->Pause();
}

void GunContinuationMachinery::DropUpdateTimer() {
    // Stopped before the handle is let go; the timer's callback holds a plain pointer to this gun
    // and must not go on ticking after Clear.
    if (_updateTimer) _updateTimer->Stop();
    _updateTimer.reset();
}

void GunContinuationMachinery::CreateBullet() {
    engine::Transform* muzzle = firePoint.Get();
    // With no muzzle, or nothing from the pool, this tick makes no bullet, and the timer is not
    // told.
    engine::GameObject* bullet = muzzle ? _bullets.Take(bulletTemplate.Get(), muzzle) : nullptr;
    if (!bullet) return;
    bullet->transform()->SetLocalScale(glm::vec3(scale));
    bullet->SetActive(true);
    if (auto* body = bullet->GetComponentInChildren<engine::Rigidbody>(true)) {
        body->mass = mass;
        // The bullet is a child of the muzzle, so local zero puts it exactly there before it gets
        // its speed.
        bullet->transform()->SetLocalPosition(glm::vec3(0.0f));
        // Flies along the bullet's own up axis, not the muzzle's forward.
        body->SetVelocity(speed * bullet->transform()->up());
    }
    bullet->GetComponent<BulletManger>()->Launch(lifeTime);
}

void GunContinuationMachinery::ResetAsync() {
    DropUpdateTimer();
    UniversalMachinery::ResetAsync();
}

void GunContinuationMachinery::Clear() {
    DropUpdateTimer();
    UniversalMachinery::Clear();
}

}  // namespace game
