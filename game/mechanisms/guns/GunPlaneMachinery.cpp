/*
 * Runs a timer whose ticks fire volleys at the last player ball that entered the trigger zone.
 * Zone entry, activation with auto fire and button messages all lead to one shared timer, and each
 * tick builds a grid of inactive bullets under the muzzle, places a sign at each aim point and
 * schedules one delayed release per bullet. Timers, tweens and signs are kept in lists, so
 * stopping or resetting can cancel a volley that is half fired. The signs spin and blink from the
 * frame update, independently of the volley timer.
 */
#include "game/mechanisms/guns/GunPlaneMachinery.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "engine/anim/Tweens.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "game/machinery/framework/MachineryDefine.h"
#include "game/machinery/framework/TriggerProxy.h"
#include "game/mechanisms/firearms/BulletManger.h"
#include "game/mechanisms/firearms/FirearmMath.h"

namespace game {

ENGINE_REGISTER(GunPlaneMachinery, UniversalMachinery) {
    type.Field("firePoint", &GunPlaneMachinery::firePoint);
    type.Field("bulletTemplate", &GunPlaneMachinery::bulletTemplate);
    type.Field("isAutoFire", &GunPlaneMachinery::isAutoFire);
    type.Field("delay", &GunPlaneMachinery::delay);
    type.Field("intervalTime", &GunPlaneMachinery::intervalTime);
    type.Field("bulletIsInfinite", &GunPlaneMachinery::bulletIsInfinite);
    type.Field("planeCount", &GunPlaneMachinery::planeCount);
    type.Field("lifeTime", &GunPlaneMachinery::lifeTime);
    type.Field("scale", &GunPlaneMachinery::scale);
    type.Field("mass", &GunPlaneMachinery::mass);
    type.Field("delayfire", &GunPlaneMachinery::delayfire);
    type.Field("countX", &GunPlaneMachinery::countX);
    type.Field("countY", &GunPlaneMachinery::countY);
    type.Field("offsetX", &GunPlaneMachinery::offsetX);
    type.Field("offsetY", &GunPlaneMachinery::offsetY);
    type.Field("speed", &GunPlaneMachinery::speed);
    type.Field("verticalFireMode", &GunPlaneMachinery::verticalFireMode);
    type.Field("tipSprite", &GunPlaneMachinery::tipSprite);
    // Open and Push both start the timer. Close discards it, whereas leaving the zone only pauses
    // it.
    type.Handler(MachineryMessages::ButtonMachineryOpen, &GunPlaneMachinery::ButtonMachineryOpen);
    type.Handler(MachineryMessages::ButtonMachineryPush, &GunPlaneMachinery::ButtonMachineryPush);
    type.Handler(MachineryMessages::ButtonMachineryClose, &GunPlaneMachinery::ButtonMachineryClose);
}

namespace {
// The blink compares a sprite's colour with this value exactly, which works because it assigns
// these same constants.
const glm::vec4 kWhite{1.0f};
const glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
const glm::vec3 kForward{0.0f, 0.0f, 1.0f};
const glm::vec3 kUp{0.0f, 1.0f, 0.0f};
}  // namespace

// Only reports. At run time a missing muzzle or template makes CreateBullet return early, and a
// missing zone leaves the gun without a target.
void GunPlaneMachinery::CheckMachineryValid(MachineryReport& report) {
    if (!firePoint) report.Problem("firePoint", "is not set");
    if (!bulletTemplate) report.Problem("bulletTemplate", "is not set");
    if (!transform()->Find("TriggerProxy"))
        report.Problem("", "needs a child \"TriggerProxy\" with a trigger volume");
}

// Both axes come out as unit vectors perpendicular to the direction. For (0,0,1) the first cross
// product is zero, the second gives right = (-1,0,0), and the negated last one gives up = (0,1,0).
void GunPlaneMachinery::PlaneAxes(const glm::vec3& direction, glm::vec3& right, glm::vec3& up) {
    glm::vec3 r = glm::cross(direction, kForward);
    // Along the forward axis (either way), or nearly so, the cross product says nothing: the up axis
    // stands in; a direction of zero gets the plain axes.
    if (glm::length(r) < 0.001f) r = glm::cross(direction, kUp);
    if (glm::length(r) < 0.001f) {
        right = glm::vec3(1.0f, 0.0f, 0.0f);
        up = kUp;
        return;
    }
    right = glm::normalize(r);
    up = -glm::normalize(glm::cross(direction, right));
}

void GunPlaneMachinery::OnInit(PartManager* mgr, PartEntity* pe) {
    UniversalMachinery::OnInit(mgr, pe);
    tipList.clear();
    tweenerList.clear();
    if (engine::Transform* zone = transform()->Find("TriggerProxy")) {
        TriggerProxy* proxy = zone->gameObject()->GetComponent<TriggerProxy>();
        // An existing proxy is reused, so repeated initialisation does not stack up components on
        // the zone.
        if (!proxy) proxy = zone->gameObject()->AddComponent<TriggerProxy>();
        _triggerProxy = proxy;
        BindProxy(
            proxy, [this](engine::Collider* c) { ZoneEnter(c); }, nullptr,
            [this](engine::Collider* c) { ZoneExit(c); });
    }
}

// The ball is stored before the timer runs, because CreateBullet does nothing without it. A timer
// paused by ZoneExit is resumed rather than replaced.
void GunPlaneMachinery::ZoneEnter(engine::Collider* other) {
    if (!other || !MachineryTests::IsPlayer(other)) return;
    targetBall = other->transform();
    if (_updateTimer)
        _updateTimer->Resume();
    else
        StartUpdateTimer();
}

// Pauses further volleys only: the releases already scheduled have their own timers and still
// fire, and targetBall is kept.
void GunPlaneMachinery::ZoneExit(engine::Collider* other) {
    if (!other || !MachineryTests::IsPlayer(other)) return;
    if (_updateTimer) _updateTimer->Pause();
}

void GunPlaneMachinery::Activate() {
    UniversalMachinery::Activate();
    // Ticks that come before a player has entered the zone find no targetBall and fire nothing.
    if (isAutoFire) StartUpdateTimer();
}

// A handle that is still set blocks a second start, so repeated button messages cannot run two
// timers at once. Only StopUpdateTimer clears it.
void GunPlaneMachinery::StartUpdateTimer() {
    if (_updateTimer) return;
    // An endless gun passes -1 as the count, whatever planeCount says. A finite gun with
    // planeCount 0 gets no timer.
    const int count = bulletIsInfinite ? -1 : planeCount;
    if (count == 0) return;
    _updateTimer = StartTimer(delay, intervalTime, count, [this] { CreateBullet(); });
}

void GunPlaneMachinery::StopUpdateTimer() {
    if (_updateTimer) _updateTimer->Stop();
    // Dropping the handle lets the next start build a new timer, with the initial delay again.
    _updateTimer.reset();
}

int GunPlaneMachinery::pendingReleases() const {
    return static_cast<int>(std::count_if(_releaseTimers.begin(), _releaseTimers.end(),
                                          [](const TimerHandle& t) { return t && t->runing(); }));
}

// Runs at the start of each volley, so that the lists do not grow with ended timers, destroyed
// signs and finished tweens.
void GunPlaneMachinery::DropFinished() {
    std::erase_if(_releaseTimers, [](const TimerHandle& t) { return !t || !t->runing(); });
    std::erase_if(tipList, [](const engine::Ref<engine::GameObject>& g) { return !g; });
    std::erase_if(tweenerList, [](const engine::Tween& t) { return !t.IsActive(); });
}

void GunPlaneMachinery::CreateBullet() {
    DropFinished();
    engine::Transform* muzzle = firePoint.Get();
    engine::Transform* ball = targetBall.Get();
    const engine::GameObject* source = bulletTemplate.Get();
    if (!muzzle || !ball || !source) return;
    firePos = muzzle->position();
    targetPos = ball->position();
    const glm::vec3 toBall = targetPos - firePos;
    // A zero vector has no direction to normalize, so this tick is skipped with a warning.
    if (FirearmMath::NearZero(toBall)) {
        engine::Log::WarningF("GunPlane", "{}: the ball is at the muzzle, no volley", gameObject()->name());
        return;
    }
    dir = glm::normalize(toBall);
    PlaneAxes(dir, PlaneRight, PlaneUp);

    // The mode swaps which axis the rows follow. Rows still take their count and spacing from the
    // Y fields, and columns from the X fields.
    const glm::vec3 rowAxis = verticalFireMode ? PlaneUp : PlaneRight;
    const glm::vec3 colAxis = verticalFireMode ? PlaneRight : PlaneUp;
    const float rowCount = countY, colCount = countX;
    const float rowSpacing = offsetY, colSpacing = offsetX;
    // Row count and column count as whole cells (compared as floats: 2.5 gives 3).
    const int rows = rowCount > 0.0f ? static_cast<int>(std::ceil(rowCount)) : 0;
    const int cols = colCount > 0.0f ? static_cast<int>(std::ceil(colCount)) : 0;
    // Steps back from the muzzle by half the grid's extent on both axes. With 2 rows spaced 2
    // apart the step is 2 * (2 - 1) * 0.5 = 1, so the rows start at -1 and +1 around the muzzle.
    const glm::vec3 corner = firePos - rowAxis * rowSpacing * (rowCount - 1.0f) * 0.5f -
                             colAxis * colSpacing * (colCount - 1.0f) * 0.5f;
    // All shots share this one direction, from the corner to the ball. The first shot's point is
    // therefore the ball itself, and the others lie beside it at whole multiples of the spacing:
    // with 2 by 2 shots spaced 2 apart, at 0 or 2 along each axis.
    const glm::vec3 rayDir = glm::normalize(targetPos - corner);
    const float frame = engine::Time::deltaTime;

    for (int h = 0; h < rows; ++h)
        for (int m = 0; m < cols; ++m) {
            // Vertical: rows h along PlaneUp, columns m along PlaneRight; horizontal: l = m columns
            // along PlaneUp and o = h rows along PlaneRight. Both number the shot l + o * countX.
            const int shot = m + h * static_cast<int>(std::ceil(countX));
            // Shots follow each other row by row. With delayfire 0.1 and countX 2, the shot at h =
            // 1, m = 1 waits 0.1 + 0.2 = 0.3 seconds.
            const float t = static_cast<float>(m) * delayfire + static_cast<float>(h) * delayfire * countX;
            const glm::vec3 origin = corner + rowAxis * rowSpacing * static_cast<float>(h) +
                                     colAxis * colSpacing * static_cast<float>(m);
            // Intersects the shot's ray with the plane through the ball that has dir as its
            // normal. A denominator near zero would mean a ray parallel to that plane, with no
            // usable crossing.
            const float denom = glm::dot(rayDir, dir);
            if (std::fabs(denom) < 1e-6f) continue;
            const float along = glm::dot(targetPos - origin, dir) / denom;
            // Written as a negation so that a NaN is skipped as well as a point behind the origin.
            if (!(along > 0.0f)) continue;
            const glm::vec3 point = origin + rayDir * along;

            // The bullet waits inactive at the muzzle, as its child, until Release. Its local
            // position is set to zero, so it follows the muzzle if that moves in the meantime.
            engine::GameObject* bullet = engine::Instantiate(source, muzzle);
            bullet->SetLayer(static_cast<int>(ELayerDefine::Bullet));
            bullet->AddComponent<BulletManger>()->Subscribe();
            bullet->SetName(std::to_string(shot));
            bullet->transform()->SetLocalScale(glm::vec3(scale));
            bullet->transform()->SetLocalPosition(glm::vec3(0.0f));
            bullet->transform()->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
            bullet->SetActive(false);

            engine::GameObject* sign = nullptr;
            // The sign is optional: without a tip object the shot is still fired, just without a
            // warning.
            if (const engine::GameObject* tip = tipSprite.Get()) {
                sign = engine::Instantiate(tip, muzzle);
                sign->transform()->SetPosition(point);
                sign->transform()->SetRotation(transform()->rotation());
                sign->SetActive(true);
                tipList.emplace_back(sign);
                isTwinkle = true;
                if (verticalFireMode) {
                    engine::Ref<engine::Transform> signT(sign->transform());
                    // Times the sign to swell to 3 and shrink back to 1 just before the shot. At
                    // 60 frames per second and t = 1, growing takes about 0.67 seconds and
                    // shrinking 0.3, ending two frames before release. For t under 20 frames the
                    // growing time is clamped to 0.
                    const float grow = std::max(t - 20.0f * frame, 0.0f);
                    const float shrink = 18.0f * frame;
                    tweenerList.push_back(OwnTween(
                        engine::Tweens::Scale(sign->transform(), 3.0f, grow)
                            .SetTarget(sign)
                            .OnComplete(Bound([this, signT, shrink] {
                                // The sign may have been destroyed by the time the first tween
                                // completes, so it is looked up again through the reference.
                                if (engine::Transform* st = signT.Get())
                                    tweenerList.push_back(OwnTween(
                                        engine::Tweens::Scale(st, 1.0f, shrink).SetTarget(st->gameObject())));
                            }))));
                } else {
                    // Horizontal mode has a single swell to 1.5 that ends 0.02 seconds before the
                    // shot.
                    tweenerList.push_back(
                        OwnTween(engine::Tweens::Scale(sign->transform(), 1.5f, std::max(t - 0.02f, 0.0f))
                                     .SetTarget(sign)));
                }
            }

            // A bullet without a rigidbody gets no release timer and stays inactive until it is
            // destroyed.
            if (auto* body = bullet->GetComponentInChildren<engine::Rigidbody>(true)) {
                // Vertical mode keeps the template's own mass, which changes the launch speed
                // because Release applies an impulse.
                if (!verticalFireMode) body->mass = mass;
                const glm::vec3 d = point - bullet->transform()->position();
                const glm::vec3 release = FirearmMath::NearZero(d) ? dir : glm::normalize(d);
                engine::Ref<engine::GameObject> bulletRef(bullet), signRef(sign);
                // The flight direction is fixed now, at volley time. References are captured
                // instead of pointers because bullet or sign may be gone when the timer fires.
                onceDaleyTimer = Once(t, [this, bulletRef, signRef, point, release] {
                    Release(bulletRef, signRef, point, release);
                });
                // onceDaleyTimer holds only the latest shot, so the list is what lets StopAll
                // reach the earlier ones.
                _releaseTimers.push_back(onceDaleyTimer);
            }
            // The lifetime is counted from creation, so the wait is added: with t = 0.3 and
            // lifeTime 5 the bullet goes after 5.3 seconds, 5 of them in flight.
            engine::Destroy(bullet, t + lifeTime);
        }
}

void GunPlaneMachinery::Release(engine::Ref<engine::GameObject> bullet, engine::Ref<engine::GameObject> sign,
                                glm::vec3 point, glm::vec3 direction) {
    engine::GameObject* go = bullet.Get();
    if (!go) return;
    auto* body = go->GetComponentInChildren<engine::Rigidbody>(true);
    if (!body) return;
    go->SetActive(true);
    engine::Transform* t = go->transform();
    const glm::vec3 look = point - t->position();
    if (!FirearmMath::NearZero(look)) t->SetRotation(FirearmMath::LookRotation(look));
    // Must follow the look rotation, since the machine's right axis is converted into the bullet's
    // turned local space. Multiplying on the right then gives a quarter turn about that axis as
    // seen in the world.
    const glm::vec3 axis = t->InverseTransformDirection(transform()->right());
    if (!FirearmMath::NearZero(axis))
        t->SetRotation(t->rotation() * glm::angleAxis(glm::radians(90.0f), glm::normalize(axis)));
    // An impulse changes velocity by its size divided by the mass: the default speed 2 and mass 10
    // give 2 * 100 / 10 = 20.
    body->AddForce(direction * speed * 100.0f, engine::ForceMode::Impulse);
    if (engine::GameObject* s = sign.Get()) engine::Destroy(s);
}

void GunPlaneMachinery::Update() {
    if (!isTwinkle) return;
    for (const engine::Ref<engine::GameObject>& ref : tipList) {
        engine::GameObject* sign = ref.Get();
        if (!sign) continue;
        sign->transform()->Rotate(glm::vec3(0.0f, 0.0f, 90.0f * engine::Time::deltaTime),
                                  engine::Space::Self);
        if (auto* sprite = sign->GetComponentInChildren<engine::SpriteRenderer>()) {
            // Counts sprites visited, not seconds, and is shared by the signs. A single sign
            // changes colour on every fourth frame, and more signs reach the limit sooner.
            checkTime += 1.0f;
            if (checkTime > 3.0f) {
                sprite->color = sprite->color == kWhite ? kRed : kWhite;
                checkTime = 0.0f;
            }
        }
    }
}

// Cancels everything scheduled but leaves the signs standing; ResetAsync removes those.
void GunPlaneMachinery::StopAll() {
    StopUpdateTimer();
    for (TimerHandle& t : _releaseTimers)
        if (t) t->Stop();
    _releaseTimers.clear();
    onceDaleyTimer.reset();
    for (engine::Tween& t : tweenerList) t.Kill();
    tweenerList.clear();
}

void GunPlaneMachinery::ResetAsync() {
    // Comes first, so that no release or tween still works on a sign while the signs are
    // destroyed.
    StopAll();
    for (const engine::Ref<engine::GameObject>& sign : tipList)
        if (sign) engine::Destroy(sign.Get());
    tipList.clear();
    checkTime = 0.0f;
    isTwinkle = false;
    UniversalMachinery::ResetAsync();
}

void GunPlaneMachinery::Clear() {
    StopAll();
    UniversalMachinery::Clear();
}

}  // namespace game
