#include "game/mechanisms/boss/TimeBombMachinery.h"

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeBuilder.h"
#include "game/ball/BallEntity.h"
#include "game/data/LanguageDefine.h"
#include "game/data/LanguageManager.h"
#include "game/data/StageHooks.h"
#include "game/machinery/framework/MachineryMessages.h"
#include "game/mechanisms/firearms/FailWarning.h"
#include "game/stage/StageManager.h"

namespace game {

ENGINE_REGISTER(TimeBombMachinery, BaseMachinery) {
    type.Field("duration", &TimeBombMachinery::duration);
    type.Field("failureDelay", &TimeBombMachinery::failureDelay);
    type.Field("msgID", &TimeBombMachinery::msgID);
    type.Field("timeEffect", &TimeBombMachinery::timeEffect);
    type.Handler(MachineryMessages::ButtonMachineryOpen, &TimeBombMachinery::ButtonMachineryOpen);
    type.Handler(MachineryMessages::ButtonMachineryClose, &TimeBombMachinery::ButtonMachineryClose);
}

namespace {
// The stage manager stops a bomb that another replaces through this hook (it sits on the floor
// below); installed whenever a bomb starts, since tests and stage changes empty the hooks.
void InstallStopHook() {
    if (StageHooks::stopBombCountdown) return;
    StageHooks::stopBombCountdown = [](BaseMachinery* bomb) {
        if (auto* b = dynamic_cast<TimeBombMachinery*>(bomb)) b->StopBombTimer(false);
    };
}
}  // namespace

void TimeBombMachinery::StartBombTimer() {
    StageManager& stage = StageManager::inst();
    if (_activated || stage.currentBomb() == this) return;
    _activated = true;
    _remaining = duration;
    InstallStopHook();
    stage.StartBombTimer(this);
    timeSource = !timeEffect.empty();
    _nextTick = _remaining;
}

// The effect hook answers no source to stop, so a looping sound could outlive the bomb: the tick is
// played once a second instead, and simply stops with the countdown.
void TimeBombMachinery::Tick() {
    if (!timeSource || _remaining > _nextTick) return;
    _nextTick -= 1.0f;
    if (StageHooks::playEffectAtPosition)
        StageHooks::playEffectAtPosition(timeEffect, transform()->position(), false, 0.5f, 3);
}

void TimeBombMachinery::StopTicking() {
    timeSource = false;
}

void TimeBombMachinery::StopBombTimer(bool nofity) {
    if (_activated) {
        _activated = false;
        _remaining = 0.0f;
        if (nofity) StageManager::inst().StopBombTimer(this);
    }
    StopTicking();
}

void TimeBombMachinery::OnTriggerEnter(engine::Collider* other) {
    if (!entity() || !other) return;
    BallEntity* ball = StageManager::inst().currentBall();
    if (ball && ball->gameObject() == other->gameObject()) StartBombTimer();
}

void TimeBombMachinery::Update() {
    if (!_activated) return;
    // A passed stage defuses its bomb: the countdown leaves the HUD and nothing fails.
    if (StageManager::inst().state() == StageState::Passed) {
        StopBombTimer(true);
        return;
    }
    Tick();
    _remaining -= engine::Time::deltaTime;
    if (_remaining > 0.0f) return;
    Explode();
}

void TimeBombMachinery::Explode() {
    _activated = false;
    StageManager& stage = StageManager::inst();
    stage.StopBombTimer(this);
    StopTicking();
    if (stage.prepareFailure) return;
    stage.prepareFailure = true;
    const int id = msgID > 0 ? msgID : static_cast<int>(LanguageDefine::Names::BombTimeOut);
    _fallback = ShowFailWarning(FailureReason::Fall, failureDelay, LanguageManager::inst().GetText(id));
}

void TimeBombMachinery::ResetAsync() {
    StopTicking();
    if (_activated) StageManager::inst().StopBombTimer(this);
    _activated = false;
    _remaining = 0.0f;
    if (_fallback) _fallback->Stop();
    _fallback.reset();
    BaseMachinery::ResetAsync();
}

void TimeBombMachinery::OnPartLeave() {
    StopBombTimer(true);
    BaseMachinery::OnPartLeave();
}

void TimeBombMachinery::Clear() {
    StopBombTimer(true);
    BaseMachinery::Clear();
}

void TimeBombMachinery::OnDestroy() {
    if (_activated && StageManager::HasInstance()) StageManager::inst().StopBombTimer(this);
    _activated = false;
    BaseMachinery::OnDestroy();
}

}  // namespace game
