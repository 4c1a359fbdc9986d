/*
 * Aims a turret at the current ball and fires in two stages: a shot first freezes the aim at the
 * ball's position and shows a marker, then a delayed callback launches the bullet. Starting and
 * stopping the inherited timer also switches tracking on and off. The frame update reads two
 * flags, waitAlert for the frozen aim and isTrack for following, and the first takes precedence.
 * Pending callbacks are kept in a list so that reset and clear can stop them.
 */
#include "game/mechanisms/guns/GunTrackMachinery.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "game/ball/BallEntity.h"
#include "game/machinery/framework/MachineryDefine.h"
#include "game/machinery/framework/TriggerProxy.h"
#include "game/mechanisms/firearms/AimMarkers.h"
#include "game/mechanisms/firearms/BulletMachinery.h"
#include "game/mechanisms/firearms/BulletManger.h"
#include "game/mechanisms/firearms/FirearmMath.h"
#include "game/stage/StageManager.h"

namespace game {

ENGINE_REGISTER(GunTrackMachinery, GunContinuationMachinery) {
    type.Field("speedPaper", &GunTrackMachinery::speedPaper);
    type.Field("speedWood", &GunTrackMachinery::speedWood);
    type.Field("speedStone", &GunTrackMachinery::speedStone);
    type.Field("alertDuration", &GunTrackMachinery::alertDuration);
    type.Field("rotateSpeed", &GunTrackMachinery::rotateSpeed);
    type.Field("pedestal", &GunTrackMachinery::pedestal);
    type.Field("barrel", &GunTrackMachinery::barrel);
    type.Field("aimMarkerTemplate", &GunTrackMachinery::aimMarkerTemplate);
}

namespace {
// Looked up afresh on each call and not stored, so a change of ball is picked up at once. Null
// without a stage.
BallEntity* CurrentBall() {
    return IStagePlay::HasInstance() ? StageManager::inst().currentBall() : nullptr;
}
// Compares game objects directly, so a collider on a child object of the ball does not count.
bool IsCurrentBall(const engine::Collider* c) {
    BallEntity* ball = CurrentBall();
    return c && ball && ball->gameObject() == c->gameObject();
}
}  // namespace

void GunTrackMachinery::CheckMachineryValid(MachineryReport& report) {
    if (!firePoint) report.Problem("firePoint", "is not set");
    if (!bulletTemplate) report.Problem("bulletTemplate", "is not set");
    if (!transform()->Find("TriggerProxy"))
        report.Problem("", "needs a child \"TriggerProxy\" with a trigger volume");
}

void GunTrackMachinery::OnInit(PartManager* mgr, PartEntity* pe) {
    GunContinuationMachinery::OnInit(mgr, pe);
    if (engine::Transform* zone = transform()->Find("TriggerProxy")) {
        TriggerProxy* proxy = zone->gameObject()->GetComponent<TriggerProxy>();
        if (!proxy) proxy = zone->gameObject()->AddComponent<TriggerProxy>();
        BindProxy(
            proxy,
            [this](engine::Collider* c) {
                // The entity is checked when the event arrives, not when the callback is bound.
                if (entity() && IsCurrentBall(c)) StartUpdateTimer();
            },
            nullptr,
            [this](engine::Collider* c) {
                if (entity() && IsCurrentBall(c)) StopUpdateTimer();
            });
    }
}

// Sets the flag even if the base class already has a timer running, so the turret follows the ball
// either way.
void GunTrackMachinery::StartUpdateTimer() {
    isTrack = true;
    GunContinuationMachinery::StartUpdateTimer();
}

void GunTrackMachinery::StopUpdateTimer() {
    isTrack = false;
    GunContinuationMachinery::StopUpdateTimer();
}

int GunTrackMachinery::pendingAlerts() const {
    return static_cast<int>(std::count_if(_alertTimers.begin(), _alertTimers.end(),
                                          [](const TimerHandle& t) { return t && t->runing(); }));
}

void GunTrackMachinery::CreateBullet() {
    std::erase_if(_alertTimers, [](const TimerHandle& t) { return !t || !t->runing(); });
    engine::Transform* muzzle = firePoint.Get();
    const engine::GameObject* source = bulletTemplate.Get();
    BallEntity* ball = CurrentBall();
    if (!muzzle || !source || !ball) return;
    engine::GameObject* bullet = engine::Instantiate(source, muzzle);
    bullet->SetLayer(static_cast<int>(ELayerDefine::Bullet));
    // Unlike the plain repeating gun's, these bullets leave the muzzle for the scene root: they go
    // with a reset too, so no old shot flies on into the next attempt.
    bullet->AddComponent<BulletManger>()->Subscribe();
    bullet->transform()->SetLocalScale(glm::vec3(scale));
    if (auto* body = bullet->GetComponentInChildren<engine::Rigidbody>(true)) {
        waitAlert = true;
        const glm::vec3 ballPos = ball->transform()->position();
        // The aim point sits 0.15 below the ball, the same offset Update uses while tracking, so
        // the turret does not jump when the aim freezes. The marker gets the unshifted position.
        alertPosition = ballPos - glm::vec3(0.0f, 0.15f, 0.0f);
        body->mass = mass;
        bullet->transform()->SetLocalPosition(glm::vec3(0.0f));
        body->gameObject()->SetActive(false);
        // Only the body's object stays hidden during the warning. If the body sits on the bullet's
        // root, activating the root here would undo the line above.
        if (bullet != body->gameObject()) bullet->SetActive(true);
        if (auto* hit = bullet->GetComponent<BulletMachinery>()) {
            // The slots run wood, stone, paper after a leading 0, which is not the order in which
            // the fields are declared.
            hit->speedExchange = {0.0f, speedWood, speedStone, speedPaper};
            hit->fireDirection = muzzle->up();
        }
        AimMarkers::Create(aimMarkerTemplate.Get(), ballPos, alertDuration);
        engine::Ref<engine::GameObject> bulletRef(bullet);
        engine::Ref<engine::Rigidbody> bodyRef(body);
        engine::Ref<engine::Transform> muzzleRef(muzzle);
        // Fires when the marker's time is up. The references are checked again because bullet or
        // muzzle may have been destroyed during the wait; the hold is ended in either case.
        alertDelayTimer = Once(alertDuration, [this, bulletRef, bodyRef, muzzleRef] {
            engine::GameObject* go = bulletRef.Get();
            engine::Rigidbody* rb = bodyRef.Get();
            engine::Transform* mz = muzzleRef.Get();
            if (go && rb && mz) {
                rb->gameObject()->SetActive(true);
                go->SetActive(true);
                // Detached from the muzzle, so that the turret's later turning does not drag the
                // bullet along.
                go->transform()->SetParent(nullptr, true);
                // Uses the muzzle's direction at this moment, not the one at creation. The
                // velocity is set directly, so the mass does not affect it.
                rb->SetVelocity(mz->up() * speed);
            }
            // Keeps the aim frozen for about one more frame after the shot before tracking
            // resumes. The new timer joins the list too, so StopAlerts can reach it.
            alertDelayTimer = Once(engine::Time::deltaTime, [this] { waitAlert = false; });
            _alertTimers.push_back(alertDelayTimer);
        });
        _alertTimers.push_back(alertDelayTimer);
    } else {
        // Without a rigidbody there is no warning and no launch: the bullet is simply shown at the
        // muzzle.
        bullet->SetActive(true);
    }
    // Counted from creation, so the warning uses part of it: lifeTime 3 with a warning of 0.5
    // leaves 2.5 seconds of flight. It has to exceed alertDuration for the bullet to be launched.
    engine::Destroy(bullet, lifeTime);
}

void GunTrackMachinery::Turn(engine::Transform* t, glm::vec3 d) {
    // Compares the squared length; a direction this short gives no rotation to look along, so the
    // part keeps its pose.
    if (!t || glm::dot(d, d) < FirearmMath::kNearZero) return;
    // Limits the turn per frame: a rotateSpeed of 180 at 60 frames per second allows a step of 3.
    t->SetRotation(FirearmMath::RotateTowards(t->rotation(), FirearmMath::LookRotation(d),
                                              rotateSpeed * engine::Time::deltaTime));
}

void GunTrackMachinery::Update() {
    if (!entity()) return;
    glm::vec3 target;
    // The frozen aim holds even if the ball leaves the zone during the warning.
    if (waitAlert) {
        target = alertPosition;
    } else if (BallEntity* ball = CurrentBall(); isTrack && ball) {
        target = ball->transform()->position() - glm::vec3(0.0f, 0.15f, 0.0f);
    } else {
        return;
    }
    if (engine::Transform* p = pedestal.Get()) {
        glm::vec3 d = target - p->position();
        // Flattened so that the pedestal turns only about the vertical, while the barrel below
        // gets the full direction and can tilt. A target straight above leaves a zero vector,
        // which Turn ignores.
        d.y = 0.0f;
        Turn(p, d);
    }
    if (engine::Transform* b = barrel.Get()) Turn(b, target - b->position());
}

void GunTrackMachinery::StopAlerts() {
    for (TimerHandle& t : _alertTimers)
        if (t) t->Stop();
    _alertTimers.clear();
    if (alertDelayTimer) alertDelayTimer->Stop();
    alertDelayTimer.reset();
}

void GunTrackMachinery::ResetAsync() {
    isTrack = false;
    // Cleared by hand because StopAlerts cancels the timer that would have done it; otherwise the
    // turret would stay fixed on the old spot.
    waitAlert = false;
    AimMarkers::CloseAll();
    StopAlerts();
    StopUpdateTimer();
    GunContinuationMachinery::ResetAsync();
}

void GunTrackMachinery::Clear() {
    StopAlerts();
    StopUpdateTimer();
    GunContinuationMachinery::Clear();
}

}  // namespace game
