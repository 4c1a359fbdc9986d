/*
 * Drives an arm's body back and forth between two world points by setting its velocity in
 * FixedUpdate. Activate starts a delay, after which StartUp aims the first stroke and startupMod
 * decides whether it runs. At the far end the arm turns round; back at the start it waits for
 * waitTime. Messages act through simulation in Switch mode and through speedMode in Speed mode.
 */
#include "game/mechanisms/doors/TelescopicMachinery.h"

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "game/machinery/framework/MachineryDefine.h"
#include "game/mechanisms/forces/MathfHelper.h"

namespace game {

ENGINE_ENUM(TelescopicMode, {{"Loop", 0}, {"Switch", 1}, {"Speed", 2}});
ENGINE_ENUM(StartupMode, {{"Open", 0}, {"Close", 1}});

ENGINE_REGISTER(TelescopicMachinery, UniversalMachinery) {
    type.Field("moveNode", &TelescopicMachinery::moveNode);
    type.Field("mode", &TelescopicMachinery::mode);
    type.Field("startupMod", &TelescopicMachinery::startupMod);
    type.Field("standardPopSpeed", &TelescopicMachinery::standardPopSpeed);
    type.Field("standardShrinkSpeed", &TelescopicMachinery::standardShrinkSpeed);
    type.Field("lowPopSpeed", &TelescopicMachinery::lowPopSpeed);
    type.Field("lowShrinkSpeed", &TelescopicMachinery::lowShrinkSpeed);
    type.Field("delayStartup", &TelescopicMachinery::delayStartup);
    type.Field("waitTime", &TelescopicMachinery::waitTime);
    type.Handler(MachineryMessages::ButtonMachineryOpen, &TelescopicMachinery::ButtonMachineryOpen);
    type.Handler(MachineryMessages::ButtonMachineryClose, &TelescopicMachinery::ButtonMachineryClose);
}

void TelescopicMachinery::OnInit(PartManager* mgr, PartEntity* pe) {
    UniversalMachinery::OnInit(mgr, pe);
    engine::Transform* arm = moveNode.Get();
    if (!arm) {
        engine::Log::Warning("TelescopicMachinery", gameObject()->name() + ": moveNode (the arm) is not set");
        return;
    }
    moveRigidigidbody = arm->gameObject()->GetComponent<engine::Rigidbody>();
    startPos = arm->position();
    // The stroke is 1.8 * 0.4 = 0.72 along the arm's local x. Both ends are fixed in world space
    // here and do not follow a parent that moves later.
    endPos = arm->TransformPoint({1.8f * 0.4f, 0.0f, 0.0f});
    targetPos = endPos;
}

void TelescopicMachinery::StartUp() {
    targetPos = endPos;
    speedMode = curDir = true;
    speed = standardPopSpeed;
    // In Loop and Speed modes nothing else sets simulation, so an arm with StartupMode::Close
    // stays still there.
    simulation = startupMod == StartupMode::Open;
}

static void StopTimer(TimerHandle& timer) {
    if (timer) timer->Stop();
    timer.reset();
}

void TelescopicMachinery::Activate() {
    UniversalMachinery::Activate();
    StopTimer(initTimer);
    initTimer = Once(delayStartup, [this] { StartUp(); });
}

// speedMode is read only where the arm turns round, so a stroke under way keeps its speed. In
// Switch mode the arm resumes the stroke it was stopped in.
void TelescopicMachinery::ButtonMachineryOpen() {
    if (mode == TelescopicMode::Speed) {
        speedMode = true;
        return;
    }
    if (mode != TelescopicMode::Switch) return;
    StopTimer(switchTimer);
    switchTimer = Once(delayStartup, [this] { simulation = true; });
}

void TelescopicMachinery::ButtonMachineryClose() {
    if (mode == TelescopicMode::Speed) {
        speedMode = false;
        return;
    }
    if (mode != TelescopicMode::Switch) return;
    // Cancels an open still in its delay, which would otherwise start the arm after this close.
    StopTimer(switchTimer);
    simulation = false;
    // FixedUpdate no longer touches the body once simulation is false, so without this it would
    // coast on.
    if (engine::Rigidbody* body = moveRigidigidbody.Get()) body->SetVelocity(glm::vec3(0.0f));
}

void TelescopicMachinery::FixedUpdate() {
    engine::Rigidbody* body = moveRigidigidbody.Get();
    engine::Transform* arm = moveNode.Get();
    if (!simulation || waiting || !body || !arm) return;
    glm::vec3 position = MathfHelper::Vector3Clamp(arm->position(), startPos, endPos);
    // Only a real overshoot is put back: a teleport every step would disturb the arm's contacts.
    if (position != arm->position()) arm->SetPosition(position);
    // At speed 5 and a 0.02 s tick the arm moves 0.1, twice this window. An overshoot still counts
    // as arrival because the position was clamped to the end first.
    if (glm::distance(position, targetPos) <= 0.05f) {
        bool cameBack = !curDir;
        curDir = !curDir;
        if (cameBack) {
            // Aimed before the wait, so the first tick after it sees the far end as the target and
            // not an arrival at the start.
            targetPos = endPos;
            speed = speedMode ? standardPopSpeed : lowPopSpeed;
            waiting = true;
            body->SetVelocity(glm::vec3(0.0f));
            StopTimer(waitTimer);
            waitTimer = Once(
                waitTime, [this] { waiting = false; }, ETimerProvider::FixedUpdate);
            // Going on would set the velocity below and begin the next stroke before the wait is
            // over.
            return;
        }
        targetPos = startPos;
        speed = -(speedMode ? standardShrinkSpeed : lowShrinkSpeed);
    }
    body->SetVelocity(arm->right() * speed);
}

// The callbacks of all three timers write to this object, so they must not outlive a reset, a
// clear or its destruction.
void TelescopicMachinery::StopTimers() {
    StopTimer(initTimer);
    StopTimer(switchTimer);
    StopTimer(waitTimer);
}

void TelescopicMachinery::ResetAsync() {
    StopTimers();
    // A waiting flag left true would hold FixedUpdate off for good, as its timer is gone.
    // Direction, target and speed are set again by StartUp after the next Activate.
    waiting = simulation = false;
    if (engine::Rigidbody* body = moveRigidigidbody.Get()) body->SetVelocity(glm::vec3(0.0f));
    if (engine::Transform* arm = moveNode.Get()) arm->SetPosition(startPos);
    UniversalMachinery::ResetAsync();
}

void TelescopicMachinery::Clear() {
    StopTimers();
    UniversalMachinery::Clear();
}

void TelescopicMachinery::OnDestroy() {
    StopTimers();
    UniversalMachinery::OnDestroy();
}

}  // namespace game
