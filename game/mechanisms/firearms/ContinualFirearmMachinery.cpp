/*
 * Runs a gun's batches on a repeating timer and draws a line to the ball during automatic fire.
 * StartFire begins or resumes loopTimer, whose ticks call the virtual FireOneBatch, so derived
 * guns change the shot and keep the rhythm. StopFire pauses or drops the timer, depending on
 * resetCountWhenClose, and a run that uses up its count ends through the same method. The line's
 * end is moved in LateUpdate while startDrawLine is set.
 */
#include "game/mechanisms/firearms/ContinualFirearmMachinery.h"

#include "engine/render/LineRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "game/ball/BallEntity.h"
#include "game/stage/StageManager.h"

namespace game {

ENGINE_REGISTER(ContinualFirearmMachinery, FirearmMachinery) {
    type.Field("lineRenderer", &ContinualFirearmMachinery::lineRenderer);
}

void ContinualFirearmMachinery::OnInit(PartManager* mgr, PartEntity* pe) {
    ShowLine(false);
    FirearmMachinery::OnInit(mgr, pe);
}

void ContinualFirearmMachinery::StopLoopTimer() {
    if (loopTimer) loopTimer->Stop();
    loopTimer.reset();
}

void ContinualFirearmMachinery::ShowLine(bool on) {
    if (engine::LineRenderer* line = lineRenderer.Get()) line->gameObject()->SetActive(on);
}

// Resumes a paused run with the batches it had left, unless the mode is being switched: the old
// timer was built with the other mode's count, so a new one is needed.
void ContinualFirearmMachinery::StartFire(bool switchMode) {
    if (!switchMode && loopTimer) {
        loopTimer->Resume();
    } else {
        StopLoopTimer();
        const int count = fireMode == FireMode::Auto ? fireCount : manualCount;
        // A count of 0 is a run with no batch at all (the timer service reads 0 as "none left").
        if (count != 0) {
            loopTimer = StartTimer(
                delayStartup, fireInterval, count, [this] { FireOneBatch(); },
                [this](bool interrupted, ITimer* timer) {
                    // A stopped timer was replaced or dropped on purpose: only a run that ran out ends here.
                    if (interrupted || !loopTimer || loopTimer.get() != timer) return;
                    // Dropped before StopFire, which might otherwise just pause the finished
                    // timer; a later StartFire would then resume it instead of starting a new run.
                    loopTimer.reset();
                    StopFire();
                });
        }
    }
    if (fireMode == FireMode::Auto) {
        startDrawLine = static_cast<bool>(lineRenderer);
        if (startDrawLine) {
            ShowLine(true);
            // Moves the end at once, so the line does not appear at the place where it was last
            // hidden.
            UpdateLine();
        }
    } else {
        startDrawLine = false;
    }
}

// Virtual, so a run that ends by itself also goes through the stop of a derived gun.
void ContinualFirearmMachinery::StopFire() {
    if (resetCountWhenClose)
        StopLoopTimer();
    else if (loopTimer)
        loopTimer->Pause();
    startDrawLine = false;
    ShowLine(false);
}

void ContinualFirearmMachinery::FireOneBatch() {
    engine::Transform* muzzle = NextFireBarrel();
    if (!muzzle) return;
    ExpireBullet(CreateOneBullet(muzzle->position(), muzzle->up()));
}

void ContinualFirearmMachinery::UpdateLine() {
    engine::LineRenderer* line = lineRenderer.Get();
    if (!line || fireMode != FireMode::Auto || !IStagePlay::HasInstance()) return;
    BallEntity* ball = StageManager::inst().currentBall();
    if (!ball) return;
    const glm::vec3 aim = ball->transform()->position() + glm::vec3(0.0f, 0.25f, 0.0f);
    // Makes sure that point 1 exists before it is written. Point 0, the near end, is not touched
    // here.
    if (line->positionCount() < 2) line->SetPositionCount(2);
    // A line drawn in local space needs the aim converted first, or its end would shift with the
    // line's own transform.
    line->SetPosition(1, line->useWorldSpace ? aim : line->transform()->InverseTransformPoint(aim));
}

// Runs after the frame's Update calls, so the line ends at the ball's place after those have moved
// things.
void ContinualFirearmMachinery::LateUpdate() {
    if (startDrawLine) UpdateLine();
}

// The timer is dropped here whatever resetCountWhenClose says, so the next start has a full count.
void ContinualFirearmMachinery::ResetAsync() {
    StopLoopTimer();
    startDrawLine = false;
    ShowLine(false);
    FirearmMachinery::ResetAsync();
}

void ContinualFirearmMachinery::Clear() {
    FirearmMachinery::Clear();
    StopLoopTimer();
}

}  // namespace game
