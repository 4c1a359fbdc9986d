/*
 * Each trigger or message makes a new bullet through Fire, which shows it at the muzzle and hands
 * it to the Launch routine. Launch waits, sends the bullet off and schedules its destruction.
 * Bullets are not pooled here, so each shot is a fresh copy.
 */
#include "game/mechanisms/firearms/MachineGunOnceMachinery.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "game/machinery/framework/MachineryDefine.h"
#include "game/mechanisms/firearms/BulletManger.h"

namespace game {

ENGINE_REGISTER(MachineGunOnceMachinery, UniversalMachinery) {
    type.Field("bulletTemplate", &MachineGunOnceMachinery::bulletTemplate);
    type.Field("gunTS", &MachineGunOnceMachinery::gunTS);
    type.Field("durationTime", &MachineGunOnceMachinery::durationTime);
    type.Field("lifeTime", &MachineGunOnceMachinery::lifeTime);
    type.Field("speed", &MachineGunOnceMachinery::speed);
    type.Handler(MachineryMessages::ButtonMachineryOpen, &MachineGunOnceMachinery::ButtonMachineryOpen);
    type.Handler(MachineryMessages::ButtonMachineryPush, &MachineGunOnceMachinery::ButtonMachineryPush);
}

void MachineGunOnceMachinery::OnTriggerEnter(engine::Collider* other) {
    if (other && MachineryTests::IsPlayer(other)) triggerCor = Fire();
}

engine::RoutineHandle MachineGunOnceMachinery::Fire() {
    engine::Transform* muzzle = gunTS.Get();
    const engine::GameObject* source = bulletTemplate.Get();
    // An empty handle is returned when the muzzle or the template is missing, and no bullet is
    // made.
    if (!muzzle || !source) return {};
    engine::GameObject* bullet = engine::Instantiate(source, muzzle);
    bullet->SetLayer(static_cast<int>(ELayerDefine::Bullet));
    // Added and subscribed before the bullet is activated below.
    bullet->AddComponent<BulletManger>()->Subscribe();
    bullet->SetActive(true);
    // Passed as a Ref, not a pointer, because the bullet may be destroyed during the wait.
    return StartOwnedRoutine(Launch(engine::Ref<engine::GameObject>(bullet)));
}

engine::Routine MachineGunOnceMachinery::Launch(engine::Ref<engine::GameObject> bullet) {
    co_await engine::WaitForSeconds{std::max(durationTime, 0.0f)};
    engine::GameObject* go = bullet.Get();
    if (!go) co_return;
    if (auto* body = go->GetComponentInChildren<engine::Rigidbody>(true)) {
        // The bullet is already active while it waits, so it may have moved; this puts it back at
        // the muzzle.
        go->transform()->SetLocalPosition(glm::vec3(0.0f));
        body->SetVelocity(speed * go->transform()->up());
    }
    // The lifetime counts from the launch: with durationTime 0.5 and lifeTime 3 the bullet goes
    // 3.5 seconds after Fire.
    engine::Destroy(go, lifeTime);
}

void MachineGunOnceMachinery::ResetAsync() {
    triggerCor.Stop();
    buttonCor.Stop();
    UniversalMachinery::ResetAsync();
}

}  // namespace game
