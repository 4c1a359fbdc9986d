/*
 * Turns the entry of a qualifying ball into one delayed stage failure. OnTriggerEnter raises the
 * stage's prepareFailure flag, chooses a message and offers it to the showFailWarning hook. A
 * timer of its own calls Failure only when that hook is unset or returns false, and reset, clear
 * and destroy stop that timer.
 */
#include "game/machinery/exchangers/BallDeathMachinery.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeBuilder.h"
#include "game/ball/BallEntity.h"
#include "game/data/LanguageDefine.h"
#include "game/data/LanguageManager.h"
#include "game/data/StageHooks.h"
#include "game/machinery/framework/MachineryDefine.h"
#include "game/stage/StageManager.h"
#include "game/timing/TimerManager.h"

namespace game {

ENGINE_REGISTER(BallDeathMachinery, BaseMachinery) {
    type.Field("delayTime", &BallDeathMachinery::delayTime);
    type.Field("anyBall", &BallDeathMachinery::anyBall);
    type.Field("checkFreeBall", &BallDeathMachinery::checkFreeBall);
    type.Field("playerMsg", &BallDeathMachinery::playerMsg);
    type.Field("freeMsg", &BallDeathMachinery::freeMsg);
}

bool BallDeathMachinery::Qualifies(const engine::Collider* other) const {
    if (!other) return false;
    const engine::GameObject* o = other->gameObject();
    // This test comes first, so with checkFreeBall set the value of anyBall has no effect.
    if (checkFreeBall) return o->CompareTag("FreeBall");
    return anyBall ? MachineryTests::IsAnyBall(other) : MachineryTests::IsBall(other);
}

void BallDeathMachinery::OnTriggerEnter(engine::Collider* other) {
    StageManager& stage = StageManager::inst();
    // The flag belongs to the stage, not to this volume, so a second ball entering during the
    // delay starts nothing.
    if (stage.prepareFailure || !Qualifies(other)) return;
    stage.prepareFailure = true;
    const bool player = MachineryTests::IsBall(other);
    int id = player ? playerMsg : freeMsg;
    // An id of 0 or less selects the default text: playerMsg 12 shows text 12, while playerMsg 0
    // shows DeathMachine.
    if (id <= 0)
        id = static_cast<int>(player ? LanguageDefine::Names::DeathMachine
                                     : LanguageDefine::Names::DeathFreeBall);
    std::string text = LanguageManager::inst().GetText(id);
    if (StageHooks::showFailWarning &&
        StageHooks::showFailWarning(static_cast<int>(FailureReason::Death), delayTime, text))
        return;
    // Without the game's screens (a bare stage): fail after the same delay.
    StopFallback();
    // The text is captured by value, and the stage and ball are looked up when the delay ends. The
    // ball held is therefore the one current then, and only if Failure returns true.
    _fallbackTimer = TimerManager::inst().Once(delayTime, [text] {
        StageManager& sm = StageManager::inst();
        if (sm.Failure(FailureReason::Death, text))
            if (BallEntity* ball = sm.currentBall()) ball->SetStatic(true);
    });
}

void BallDeathMachinery::StopFallback() {
    if (_fallbackTimer) _fallbackTimer->Stop();
    _fallbackTimer.reset();
}

void BallDeathMachinery::ResetAsync() {
    StopFallback();
    BaseMachinery::ResetAsync();
}

void BallDeathMachinery::Clear() {
    StopFallback();
    BaseMachinery::Clear();
}

void BallDeathMachinery::OnDestroy() {
    StopFallback();
    BaseMachinery::OnDestroy();
}

}  // namespace game
