/*
 * Adds shake modifiers to the stage's camera controller, timed in one of two ways. With timesMode
 * set, a repeating timer makes shakeTimes shakes after an open message or the player's entry.
 * Otherwise a one-shot timer is armed again after each shake, by Update while isOpenM is set or by
 * OnTriggerStay while the player is inside. Both ways refuse to start while isPause is set, so
 * Activate must run first, and again after a close message or a reset.
 */
#include "game/machinery/camera/ShakeCameraMachinery.h"

#include <algorithm>
#include <memory>

#include "engine/physics/Collider.h"
#include "engine/scene/TypeBuilder.h"
#include "game/camera/CameraController.h"
#include "game/camera/CameraShakeModifier.h"
#include "game/machinery/framework/MachineryDefine.h"
#include "game/play/IStagePlay.h"
#include "game/play/PlayRandom.h"

namespace game {

ENGINE_REGISTER(ShakeCameraMachinery, BaseMachinery) {
    type.Field("timesMode", &ShakeCameraMachinery::timesMode);
    type.Field("shakeTimes", &ShakeCameraMachinery::shakeTimes);
    type.Field("delay", &ShakeCameraMachinery::delay);
    type.Field("minInterval", &ShakeCameraMachinery::minInterval);
    type.Field("maxInterval", &ShakeCameraMachinery::maxInterval);
    type.Field("_offset", &ShakeCameraMachinery::_offset);
    type.Field("_duration", &ShakeCameraMachinery::_duration);
    type.Handler(MachineryMessages::ButtonMachineryOpen, &ShakeCameraMachinery::ButtonMachineryOpen);
    type.Handler(MachineryMessages::ButtonMachineryClose, &ShakeCameraMachinery::ButtonMachineryClose);
}

float ShakeCameraMachinery::DrawInterval() const {
    // The bounds are put in order first, so fields entered as 5 and 2 still give the range 2 to 5.
    const float lo = std::min(minInterval, maxInterval), hi = std::max(minInterval, maxInterval);
    return lo == hi ? lo : PlayRandom().Range(lo, hi);
}

void ShakeCameraMachinery::Shake() {
    // Schedule returns while this handle is set, so dropping it here is what lets the next wait be
    // armed.
    OnceTimer.reset();
    ++_shakes;
    CameraController* camera = IStagePlay::HasInstance() ? IStagePlay::inst().cameraController() : nullptr;
    if (!camera) return;
    modifier = std::make_shared<CameraShakeModifier>(_offset, _duration);
    camera->AddModifier(modifier, 0.0f);
}

void ShakeCameraMachinery::StartCounted() {
    // A run in progress is not restarted by a second signal. DrawInterval is called once per run,
    // so the shakes of one run share a single interval.
    if ((StartTimer_ && StartTimer_->runing()) || isPause || shakeTimes <= 0) return;
    StartTimer_ = StartTimer(delay, DrawInterval(), shakeTimes, [this] { Shake(); });
}

void ShakeCameraMachinery::Schedule() {
    if (OnceTimer || isPause) return;
    // Only the first wait after a reset is the fixed delay. With delay 1 and bounds 0 and 5, the
    // first wait is 1 and later ones fall between 0 and 5, even after the player has left and come
    // back.
    const float wait = shakeCount == 0.0f ? delay : DrawInterval();
    shakeCount += 1.0f;
    OnceTimer = Once(wait, [this] { Shake(); });
}

void ShakeCameraMachinery::ButtonMachineryOpen() {
    if (!entity()) return;
    if (timesMode)
        StartCounted();
    else
        isOpenM = true;
}

void ShakeCameraMachinery::ButtonMachineryClose() {
    if (timesMode) {
        if (StartTimer_) StartTimer_->Stop();
        StartTimer_.reset();
    } else {
        if (OnceTimer) OnceTimer->Stop();
        OnceTimer.reset();
        isOpenM = false;
    }
    isPause = true;  // until the part is activated again
}

void ShakeCameraMachinery::Update() {
    if (entity() && !timesMode && isOpenM) Schedule();
}

void ShakeCameraMachinery::OnTriggerEnter(engine::Collider* other) {
    if (entity() && timesMode && MachineryTests::IsPlayer(other)) StartCounted();
}

void ShakeCameraMachinery::OnTriggerStay(engine::Collider* other) {
    if (entity() && !timesMode && MachineryTests::IsPlayer(other)) Schedule();
}

void ShakeCameraMachinery::OnTriggerExit(engine::Collider* other) {
    // Only the one-shot wait is cancelled. A counted run goes on after the player leaves.
    if (!MachineryTests::IsPlayer(other) || !OnceTimer) return;
    OnceTimer->Stop();
    OnceTimer.reset();
}

void ShakeCameraMachinery::StopTimers() {
    // Both members are emptied before either Stop runs, so code reached from Stop finds no timer
    // held.
    TimerHandle a = std::move(OnceTimer), b = std::move(StartTimer_);
    OnceTimer.reset();
    StartTimer_.reset();
    if (a) a->Stop();
    if (b) b->Stop();
}

void ShakeCameraMachinery::Activate() {
    isPause = false;
    BaseMachinery::Activate();
}

void ShakeCameraMachinery::ResetAsync() {
    shakeCount = 0.0f;
    StopTimers();
    isPause = true;
    isOpenM = false;
    BaseMachinery::ResetAsync();
}

void ShakeCameraMachinery::Clear() {
    StopTimers();
    BaseMachinery::Clear();
}

}  // namespace game
