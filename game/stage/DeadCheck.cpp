/*
 * Turns a ball hit on a trigger volume into a delayed stage failure. The hit raises the stage's
 * prepareFailure flag, stops control and starts a one-shot timer, whose callback reports the
 * failure. Because the flag lives on the stage, a hit is ignored while any earlier one is pending.
 * This code only raises the flag and does not lower it again.
 */
#include "game/stage/DeadCheck.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeBuilder.h"
#include "game/data/LanguageDefine.h"
#include "game/data/LanguageManager.h"
#include "game/machinery/framework/MachineryDefine.h"
#include "game/stage/StageManager.h"
#include "game/timing/TimerManager.h"

namespace game {

ENGINE_REGISTER(DeadCheck, engine::Behaviour) {
    type.Field("delayTime", &DeadCheck::delayTime);
}

void DeadCheck::OnTriggerEnter(engine::Collider* other) {
    if (!StageManager::HasInstance()) return;
    StageManager& stage = StageManager::inst();
    if (stage.prepareFailure || !MachineryTests::IsBall(other)) return;
    stage.prepareFailure = true;
    stage.StopControl();
    StopTimer();
    // The callback captures nothing and looks the stage up again, so it needs neither this
    // component nor the stage to have survived the delay.
    _delayTimer = TimerManager::inst().Once(ETimerProvider::Update, delayTime, [] {
        if (!StageManager::HasInstance()) return;
        std::string text = LanguageManager::inst().GetText(LanguageDefine::Names::DropDeath);
        StageManager::inst().Failure(FailureReason::Fall, text);
    });
}

void DeadCheck::StopTimer() {
    if (_delayTimer) _delayTimer->Stop();
    _delayTimer = nullptr;
}

// Solid colliders on the same object keep their state; only those marked as triggers are switched.
void DeadCheck::SetVolumeEnabled(bool flag) {
    std::vector<engine::Collider*> colliders;
    gameObject()->GetComponents(colliders);
    for (engine::Collider* c : colliders)
        if (c->isTrigger) c->SetEnabled(flag);
}

void DeadCheck::Reset() {
    StopTimer();
    SetVolumeEnabled(false);
}

void DeadCheck::Activate() {
    SetVolumeEnabled(true);
}

void DeadCheck::Clear() {
    StopTimer();
}

void DeadCheck::OnDestroy() {
    StopTimer();
}

}  // namespace game
