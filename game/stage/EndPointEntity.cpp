/*
 * Passes the stage a set time after the ball reaches a child trigger. Start hooks a callback into
 * the child's proxy, the callback stops control and starts a one-shot timer, and the timer tells
 * the stage it is passed. Activate arms the proxy again, while Reset only stops a pending pass.
 */
#include "game/stage/EndPointEntity.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "game/machinery/framework/MachineryDefine.h"
#include "game/machinery/framework/TriggerProxy.h"
#include "game/stage/StageManager.h"
#include "game/timing/TimerManager.h"

namespace game {

ENGINE_REGISTER(EndPointEntity, engine::Behaviour) {
    type.Field("delayTime", &EndPointEntity::delayTime);
}

void EndPointEntity::Start() {
    engine::Transform* child = transform()->Find("TriggerProxy");
    if (!child) {
        engine::Log::WarningF("EndPointEntity", "end point '{}' has no TriggerProxy child",
                              gameObject()->name());
        // Without the child the proxy reference stays empty, so Activate does nothing and the ball
        // can't pass the stage here.
        return;
    }
    TriggerProxy* proxy = child->gameObject()->GetComponent<TriggerProxy>();
    if (!proxy) proxy = child->gameObject()->AddComponent<TriggerProxy>();
    // The callback holds a bare `this`, so Clear and OnDestroy must unhook it before the end point
    // goes away.
    proxy->TriggerEnter = [this](engine::Collider* other) { OnProxyEnter(other); };
    _triggerProxy = proxy;
}

void EndPointEntity::OnProxyEnter(engine::Collider* other) {
    if (!MachineryTests::IsBall(other) || !StageManager::HasInstance()) return;
    // Switched off at the first hit, so that a ball rolling in again does not restart the delay.
    if (auto* proxy = _triggerProxy.Get()) proxy->SetTiggerEnabled(false);
    StageManager::inst().StopControl();
    StopTimer();
    _delayTimer = TimerManager::inst().Once(ETimerProvider::Update, delayTime, [] {
        if (StageManager::HasInstance()) StageManager::inst().Passed();
    });
}

void EndPointEntity::StopTimer() {
    if (_delayTimer) _delayTimer->Stop();
    _delayTimer = nullptr;
}

void EndPointEntity::Reset() {
    StopTimer();
}

void EndPointEntity::Activate() {
    if (auto* proxy = _triggerProxy.Get()) proxy->SetTiggerEnabled(true);
}

void EndPointEntity::Clear() {
    StopTimer();
    if (auto* proxy = _triggerProxy.Get()) proxy->TriggerEnter = nullptr;
    _triggerProxy = nullptr;
}

void EndPointEntity::OnDestroy() {
    // A pending pass must not outlive the end point.
    StopTimer();
    if (auto* proxy = _triggerProxy.Get()) proxy->TriggerEnter = nullptr;
}

}  // namespace game
