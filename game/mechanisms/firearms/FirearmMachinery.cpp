/*
 * Turns activation, messages and the ball's colliders in the volume into StartFire and StopFire
 * calls, which the derived gun implements. fireMode records whether firing is wanted and
 * disableCount whether it is held back, so a hold can begin without losing the mode. For a shot
 * the derived gun has three helpers: NextFireBarrel picks the muzzle, CreateOneBullet builds and
 * launches the bullet, and ExpireBullet starts its lifetime. CreateOneBullet does not start that
 * lifetime itself.
 */
#include "game/mechanisms/firearms/FirearmMachinery.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "game/ball/BallEntity.h"
#include "game/mechanisms/firearms/BulletMachinery.h"
#include "game/mechanisms/firearms/BulletManger.h"
#include "game/mechanisms/firearms/FirearmMath.h"
#include "game/stage/StageManager.h"

namespace game {

ENGINE_ENUM(FirearmMachinery::FireMode, {{"Stoped", 0}, {"Auto", 1}, {"Manual", 2}});

// Only settings are registered. The mode and the two counts are run state cleared by ResetAsync,
// and barrelIndex goes back to 0 in Activate.
ENGINE_REGISTER(FirearmMachinery, UniversalMachinery) {
    type.Field("firePoint", &FirearmMachinery::firePoint);
    type.Field("autoStartup", &FirearmMachinery::autoStartup);
    type.Field("delayStartup", &FirearmMachinery::delayStartup);
    type.Field("deathMode", &FirearmMachinery::deathMode);
    type.Field("anyBall", &FirearmMachinery::anyBall);
    type.Field("fireCount", &FirearmMachinery::fireCount);
    type.Field("manualCount", &FirearmMachinery::manualCount);
    type.Field("fireInterval", &FirearmMachinery::fireInterval);
    type.Field("resetCountWhenClose", &FirearmMachinery::resetCountWhenClose);
    type.Field("bulletTemplate", &FirearmMachinery::bulletTemplate);
    type.Field("bulletScale", &FirearmMachinery::bulletScale);
    type.Field("bulletExistTime", &FirearmMachinery::bulletExistTime);
    type.Field("bulletSpeed", &FirearmMachinery::bulletSpeed);
    type.Field("speedPaper", &FirearmMachinery::speedPaper);
    type.Field("speedWood", &FirearmMachinery::speedWood);
    type.Field("speedStone", &FirearmMachinery::speedStone);
    type.Field("bulletMass", &FirearmMachinery::bulletMass);
    type.Field("damageBoss", &FirearmMachinery::damageBoss);
    type.Field("damageMessage", &FirearmMachinery::damageMessage);
    type.Handler(MachineryMessages::ButtonMachineryOpen, &FirearmMachinery::ButtonMachineryOpen);
    type.Handler(MachineryMessages::ButtonMachineryClose, &FirearmMachinery::ButtonMachineryClose);
    type.Handler(MachineryMessages::ButtonMachineryIncrement, &FirearmMachinery::ButtonMachineryIncrement);
    type.Handler(MachineryMessages::ButtonMachineryDecrement, &FirearmMachinery::ButtonMachineryDecrement);
}

void FirearmMachinery::CheckMachineryValid(MachineryReport& report) {
    if (firePoint.empty()) report.Problem("firePoint", "needs at least one muzzle");
    // Each unset muzzle is reported under its own index: with three entries and the middle one
    // unset, the report names firePoint/1.
    for (std::size_t i = 0; i < firePoint.size(); ++i)
        if (!firePoint[i]) report.Problem("firePoint/" + std::to_string(i), "is not set");
    if (!bulletTemplate) report.Problem("bulletTemplate", "is not set");
}

// Sets the mode directly instead of going through TriggerStopFire, so StopFire is not called here.
// A derived gun that runs a timer has to end it in its own ResetAsync.
void FirearmMachinery::ResetAsync() {
    fireMode = FireMode::Stoped;
    disableCount = 0;
    triggerCount = 0;
    UniversalMachinery::ResetAsync();
}

void FirearmMachinery::Activate() {
    UniversalMachinery::Activate();
    barrelIndex = 0;
    if (autoStartup) {
        fireMode = FireMode::Auto;
        // The mode is Auto even when a disable is in force; only the start is held back.
        if (disableCount <= 0) StartFire(true);
    }
}

void FirearmMachinery::TriggerStartFire(bool autoFire) {
    // Read before the mode is overwritten. A gun already in Auto or Manual just changes mode and
    // gets no second StartFire.
    const bool wasStopped = fireMode == FireMode::Stoped;
    fireMode = autoFire ? FireMode::Auto : FireMode::Manual;
    if (wasStopped && disableCount <= 0) StartFire(!autoFire);
}

void FirearmMachinery::TriggerStopFire() {
    // A repeated stop ends here, so the derived gun does not get StopFire twice for one run.
    if (fireMode == FireMode::Stoped) return;
    fireMode = FireMode::Stoped;
    if (disableCount <= 0) StopFire();
}

void FirearmMachinery::ButtonMachineryIncrement() {
    // Works on the count before the step: going from 0 to 1 stops a gun whose mode is not Stoped,
    // going from 1 to 2 only counts. The mode itself is kept.
    const int before = disableCount++;
    if (fireMode != FireMode::Stoped && before <= 0) StopFire();
}

void FirearmMachinery::ButtonMachineryDecrement() {
    const int before = disableCount--;
    if (fireMode == FireMode::Stoped || before >= 1) StartFire(false);
}

// The collider must sit on the current ball's own object; one on a child object, or on a ball that
// is not the current one, does not count. Without a current ball nothing counts.
bool FirearmMachinery::CountsForTrigger(const engine::Collider* other) const {
    if (!entity() || !other || !MachineryTests::IsPlayer(other)) return false;
    BallEntity* ball = StageManager::inst().currentBall();
    return ball && ball->gameObject() == other->gameObject();
}

void FirearmMachinery::OnTriggerEnter(engine::Collider* other) {
    if (!CountsForTrigger(other)) return;
    // Counts colliders, not visits. A ball with two colliders starts the gun on the first (0 to 1)
    // and changes nothing on the second; on the way out 2 to 1 keeps it firing and 1 to 0 stops
    // it.
    if (triggerCount++ == 0) TriggerStartFire(true);
}

void FirearmMachinery::OnTriggerExit(engine::Collider* other) {
    if (!CountsForTrigger(other)) return;
    if (triggerCount-- == 1) TriggerStopFire();
}

engine::Transform* FirearmMachinery::NextFireBarrel() {
    if (firePoint.empty()) {
        // The flag is not cleared on reset, so a gun without muzzles logs this once in its life
        // and not for every shot.
        if (!_reportedNoMuzzle)
            engine::Log::ErrorF("Firearm", "{} has no muzzle: no shot", gameObject()->name());
        _reportedNoMuzzle = true;
        return nullptr;
    }
    const int count = static_cast<int>(firePoint.size());
    // The index is a public field and the list can change size, so it is checked before use.
    if (barrelIndex < 0 || barrelIndex >= count) barrelIndex = 0;
    engine::Transform* muzzle = firePoint[static_cast<std::size_t>(barrelIndex)].Get();
    // With three muzzles the index runs 0, 1, 2, 0. It moves on before the null check, so a muzzle
    // that is gone costs its own turn and does not block the others.
    barrelIndex = (barrelIndex + 1) % count;
    if (!muzzle)
        engine::Log::ErrorF("Firearm", "{} has a muzzle that is gone: no shot", gameObject()->name());
    return muzzle;
}

engine::GameObject* FirearmMachinery::CreateOneBullet(const glm::vec3& position, const glm::vec3& direction) {
    engine::Transform* parent = IStagePlay::HasInstance() ? IStagePlay::inst().bulletRoot() : nullptr;
    engine::GameObject* bullet = _bullets.Take(bulletTemplate.Get(), parent);
    if (!bullet) return nullptr;
    // Placed and scaled while still waiting to be activated, so a reused bullet does not come
    // alive where its last flight ended.
    bullet->transform()->SetPositionAndRotation(position, FirearmMath::RotationFromUp(direction));
    bullet->transform()->SetLocalScale(glm::vec3(bulletScale));
    bullet->SetActive(true);
    if (auto* body = bullet->GetComponentInChildren<engine::Rigidbody>(true)) {
        // Zero or a negative value, such as the default -1, leaves the body's mass as it is.
        if (bulletMass > 0.0f) body->mass = bulletMass;
        // The direction is not normalized here: one of length 2 would double the speed.
        body->SetVelocity(direction * bulletSpeed);
    }
    if (auto* hit = bullet->GetComponent<BulletMachinery>()) {
        hit->deathMode = deathMode;
        hit->anyBall = anyBall;
        hit->damageBoss = damageBoss;
        hit->damageMessage = damageMessage;
        // Assigned element by element: a reused bullet keeps its table's storage.
        hit->speedExchange.resize(4);
        // The slots run none, wood, stone, paper, which is not the order of the fields. With the
        // default speeds the table is 0, 5, 2.5, 15.
        hit->speedExchange[0] = 0.0f;
        hit->speedExchange[1] = speedWood;
        hit->speedExchange[2] = speedStone;
        hit->speedExchange[3] = speedPaper;
        hit->fireDirection = direction;
    }
    return bullet;
}

void FirearmMachinery::ExpireBullet(engine::GameObject* bullet) const {
    if (!bullet) return;
    // A bullet without a BulletManger is left alone, and no lifetime starts for it here.
    if (auto* manager = bullet->GetComponent<BulletManger>()) manager->Launch(bulletExistTime);
}

}  // namespace game
