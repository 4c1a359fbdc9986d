/*
 * Records the kinematic flag and collision mode of the bodies under the targets at init, then
 * switches the bodies between held and their recorded state. Activation holds them; the player's
 * entry goes through the push handler, which toggles, while open and close call release and hold
 * directly. The three lists are filled together and read by one index.
 */
#include "game/machinery/signals/ControllOthersMachinery.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeBuilder.h"
#include "game/machinery/framework/MachineryDefine.h"

namespace game {

ENGINE_REGISTER(ControllOthersMachinery, BaseMachinery) {
    type.Field("targetList", &ControllOthersMachinery::targetList);
    type.Handler(MachineryMessages::ButtonMachineryPush, &ControllOthersMachinery::ButtonMachineryPush);
    type.Handler(MachineryMessages::ButtonMachineryOpen, &ControllOthersMachinery::ButtonMachineryOpen);
    type.Handler(MachineryMessages::ButtonMachineryClose, &ControllOthersMachinery::ButtonMachineryClose);
}

void ControllOthersMachinery::OnInit(PartManager* mgr, PartEntity* pe) {
    BaseMachinery::OnInit(mgr, pe);
    rigidbodyList.clear();
    isMotionList.clear();
    modesList.clear();
    for (const auto& target : targetList) {
        engine::GameObject* go = target.Get();
        if (!go) {
            engine::Log::ErrorF("ControllOthersMachinery", "未关联被控制机关 ('{}')", gameObject()->name());
            continue;
        }
        // Recorded here, before HoldAll overwrites both settings; a later reading would take the
        // held state for the body's own.
        for (engine::Rigidbody* rb : go->GetComponentsInChildren<engine::Rigidbody>(true)) {
            rigidbodyList.emplace_back(rb);
            isMotionList.push_back(rb->isKinematic);
            modesList.push_back(rb->collisionDetectionMode);
        }
    }
}

void ControllOthersMachinery::HoldAll() {
    for (auto& r : rigidbodyList)
        if (engine::Rigidbody* rb = r.Get()) {
            rb->collisionDetectionMode = engine::CollisionDetectionMode::ContinuousSpeculative;
            rb->isKinematic = true;
        }
}

void ControllOthersMachinery::Release() {
    // A body that is gone is skipped, not removed, so index i still points to the matching entries
    // in the other two lists.
    for (std::size_t i = 0; i < rigidbodyList.size(); ++i) {
        engine::Rigidbody* rb = rigidbodyList[i].Get();
        if (!rb) continue;
        rb->isKinematic = isMotionList[i];
        // A body that was kinematic from the start stays so and keeps the speculative mode; one
        // recorded as false gets its own mode back.
        rb->collisionDetectionMode =
            rb->isKinematic ? engine::CollisionDetectionMode::ContinuousSpeculative : modesList[i];
    }
}

void ControllOthersMachinery::Activate() {
    BaseMachinery::Activate();
    isMotion = false;
    HoldAll();
    if (auto* c = gameObject()->GetComponent<engine::Collider>()) c->SetEnabled(true);
}

void ControllOthersMachinery::OnTriggerEnter(engine::Collider* other) {
    if (!MachineryTests::IsPlayer(other)) return;
    ButtonMachineryPush();
    // Once per attempt.
    if (auto* c = gameObject()->GetComponent<engine::Collider>()) c->SetEnabled(false);
}

void ControllOthersMachinery::ButtonMachineryPush() {
    // Activate sets the flag to false, so the first push after it releases and the second holds
    // again.
    isMotion = !isMotion;
    if (isMotion)
        Release();
    else
        HoldAll();
}

void ControllOthersMachinery::ButtonMachineryOpen() {
    Release();
}

void ControllOthersMachinery::ButtonMachineryClose() {
    HoldAll();
}

}  // namespace game
