/*
 * Drives a guide through its life: a trigger entry starts it, Update steps it, and GuideExit ends
 * it. _started is the shared switch that keeps a second entry from restarting a running guide. The
 * three Guide methods are virtual, and a subclass calls the base versions of start and exit to
 * freeze and release the game.
 */
#include "game/machinery/guides/BaseGuideMachinery.h"

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/scene/TypeBuilder.h"
#include "game/ball/BallEntity.h"
#include "game/machinery/framework/MachineryDefine.h"
#include "game/play/IStagePlay.h"

namespace game {

ENGINE_REGISTER(BaseGuideMachinery, BaseMachinery) {
    type.Field("Once", &BaseGuideMachinery::Once);
}

namespace {
void SetBallStatic(bool flag) {
    if (!IStagePlay::HasInstance()) return;
    if (BallEntity* ball = IStagePlay::inst().currentBall()) ball->SetStatic(flag);
}
}  // namespace

void BaseGuideMachinery::OnTriggerEnter(engine::Collider* other) {
    if (!entity() || !MachineryTests::IsBall(other)) return;
    if (Once) {
        // With Once set, the first entry sees 0 and starts; later entries see 1 or more and do
        // nothing. ResetAsync leaves the count alone, so a restart does not bring the guide back.
        if (_triggerCount == 0 && !_started) GuideStart(other);
        ++_triggerCount;
    } else if (!_started) {
        GuideStart(other);
    }
}

void BaseGuideMachinery::GuideStart(engine::Collider*) {
    _started = true;
    keys.Forget();
    engine::Time::timeScale = 0.0f;
    SetBallStatic(true);
}

void BaseGuideMachinery::Update() {
    if (!_started) return;
    keys.Feed();
    if (GuideUpdate()) GuideExit();
}

void BaseGuideMachinery::GuideExit() {
    _started = false;
    engine::Time::timeScale = 1.0f;
    SetBallStatic(false);
}

void BaseGuideMachinery::ResetAsync() {
    // A restart during a guide must not leave the game frozen with the guide's screen up.
    if (_started) GuideExit();
    BaseMachinery::ResetAsync();
}

void BaseGuideMachinery::Clear() {
    if (_started) GuideExit();
    // Done even when no guide of this object is running, so the stage is left at normal speed.
    engine::Time::timeScale = 1.0f;
    BaseMachinery::Clear();
}

}  // namespace game
