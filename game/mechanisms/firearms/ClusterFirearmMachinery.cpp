/*
 * Fires a batch as a grid of points, automatically around the ball or on order around a point
 * ahead of the first muzzle. Both paths pick a plane with CalculateTargetPlane, store it in
 * _targetPlane, lay out _targetPositions through GridPlacement and send a bullet to each point, at
 * once or through the timers in _clusterTimer. Because this FireOneBatch replaces the inherited
 * one and does not set waitAlert, the turret goes on following the live ball during the warnings.
 */
#include "game/mechanisms/firearms/ClusterFirearmMachinery.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "game/ball/BallEntity.h"
#include "game/machinery/framework/ShowAlert.h"
#include "game/mechanisms/firearms/FirearmMath.h"
#include "game/stage/StageManager.h"

namespace game {

ENGINE_ENUM(ClusterFirearmPlane,
            {{"Actual", 0}, {"CustomPlane", 1}, {"CustomAxis", 2}, {"Right", 3}, {"Up", 4}, {"Forward", 5}});

ENGINE_REGISTER(ClusterFirearmMachinery, AimbotFirearmMachinery) {
    type.Field("targetPlane", &ClusterFirearmMachinery::targetPlane);
    type.Field("manualDistance", &ClusterFirearmMachinery::manualDistance);
    type.Field("clusterInterval", &ClusterFirearmMachinery::clusterInterval);
    type.Field("rowCount", &ClusterFirearmMachinery::rowCount);
    type.Field("colCount", &ClusterFirearmMachinery::colCount);
    type.Field("rowDistance", &ClusterFirearmMachinery::rowDistance);
    type.Field("colDistance", &ClusterFirearmMachinery::colDistance);
    type.Field("rowOffset", &ClusterFirearmMachinery::rowOffset);
    type.Field("colOffset", &ClusterFirearmMachinery::colOffset);
    type.Field("colFirst", &ClusterFirearmMachinery::colFirst);
}

void ClusterFirearmMachinery::StopClusterTimers() {
    for (TimerHandle& t : _clusterTimer)
        if (t) t->Stop();
    _clusterTimer.clear();
}

// Whatever is left of the previous batch is dropped first. Nine points 0.5 s apart need 4 s up to
// the last one, so a batch that comes sooner cuts the earlier one short.
void ClusterFirearmMachinery::FireOneBatch() {
    StopClusterTimers();
    if (fireMode == FireMode::Auto)
        FireOneBatch_Auto();
    else
        FireOneBatch_Manual();
}

// Derives the normal from the line muzzle to target, reshaped by targetPlane. The upward plane
// returned with false is a placeholder, and both callers give up the batch on it.
std::pair<TargetPlane, bool> ClusterFirearmMachinery::CalculateTargetPlane(const glm::vec3& target) {
    engine::Transform* muzzle = NextFireBarrel();
    if (!muzzle) return {TargetPlane{glm::vec3(0.0f, 1.0f, 0.0f), target}, false};
    const glm::vec3 v = target - muzzle->position();
    if (glm::length(v) <= FirearmMath::kNearZero)
        return {TargetPlane{glm::vec3(0.0f, 1.0f, 0.0f), target}, false};
    glm::vec3 n = v;
    const glm::vec3 a = glm::abs(v);
    // For v = (2, -5, 1), Actual keeps v itself, CustomPlane keeps (0, -5, 0) and CustomAxis keeps
    // (2, -5, 0). The three fixed axes ignore v, though it must still have some length to get this
    // far.
    switch (targetPlane) {
        case ClusterFirearmPlane::Actual:
            break;
        case ClusterFirearmPlane::CustomPlane: {
            // Only the strongest component stays (ties: x before y before z).
            const int keep = (a.x >= a.y && a.x >= a.z) ? 0 : (a.y >= a.z ? 1 : 2);
            n = glm::vec3(0.0f);
            // The sign is kept, so the normal still points from the muzzle towards the target's
            // side.
            n[keep] = v[keep];
            break;
        }
        case ClusterFirearmPlane::CustomAxis: {
            // The weakest component goes (ties: x before y before z).
            const int drop = (a.x <= a.y && a.x <= a.z) ? 0 : (a.y <= a.z ? 1 : 2);
            n[drop] = 0.0f;
            break;
        }
        case ClusterFirearmPlane::Right:
            n = glm::vec3(1.0f, 0.0f, 0.0f);
            break;
        case ClusterFirearmPlane::Up:
            n = glm::vec3(0.0f, 1.0f, 0.0f);
            break;
        case ClusterFirearmPlane::Forward:
            n = glm::vec3(0.0f, 0.0f, 1.0f);
            break;
    }
    // Dropping a component can leave nothing (v lay along the dropped axis only): no plane then.
    if (FirearmMath::NearZero(n)) return {TargetPlane{glm::vec3(0.0f, 1.0f, 0.0f), target}, false};
    return {TargetPlane{glm::normalize(n), target}, true};
}

// Turns the local XY plane, where the grid is laid out, square to the normal and then moves it to
// the centre. It reads _targetPlane, so that has to be stored before the call.
glm::mat4 ClusterFirearmMachinery::GridPlacement(const glm::vec3& centre) const {
    // The look rotation keeps a vertical normal defined (a ball below the gun gives one).
    const glm::mat4 rotation = glm::mat4_cast(FirearmMath::LookRotation(_targetPlane.normal));
    return glm::translate(glm::mat4(1.0f), centre) * rotation;
}

// Fills the list with world positions centred on the placement, shifted by the two offsets. A
// negative count is taken as 0 and gives an empty list.
void ClusterFirearmMachinery::CalculateTargetPositions(const glm::mat4& placement) {
    const int rows = std::max(rowCount, 0), cols = std::max(colCount, 0);
    _targetPositions.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols), glm::vec3(0.0f));
    // Half the total span is taken off to centre the rows: 3 rows at distance 1 and offset 0 lie
    // at -1, 0 and 1, while 4 rows lie at -1.5, -0.5, 0.5 and 1.5.
    const float r0 = rowOffset - rowDistance * static_cast<float>(rows - 1) * 0.5f;
    const float c0 = colOffset - colDistance * static_cast<float>(cols - 1) * 0.5f;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const glm::vec4 local(r0 + rowDistance * static_cast<float>(r),
                                  c0 + colDistance * static_cast<float>(c), 0.0f, 1.0f);
            // The index is also the firing order. With 2 rows and 3 columns, the point at r = 1, c
            // = 0 is number 3 when going row by row, and number 1 with colFirst, which finishes a
            // column before the next.
            const int index = colFirst ? c * rows + r : r * cols + c;
            _targetPositions[static_cast<std::size_t>(index)] = glm::vec3(placement * local);
        }
}

// The grid is laid around the ball's position at this moment; the ball may move on during the
// warnings, but the points stay.
void ClusterFirearmMachinery::FireOneBatch_Auto() {
    if (rowCount * colCount <= 0 || !IStagePlay::HasInstance()) return;
    BallEntity* ball = StageManager::inst().currentBall();
    if (!ball) return;
    const glm::vec3 ballPos = ball->transform()->position();
    auto [plane, ok] = CalculateTargetPlane(ballPos);
    _targetPlane = plane;
    if (!ok) return;
    CalculateTargetPositions(GridPlacement(ballPos));
    if (clusterInterval > 0.0f) {
        for (std::size_t i = 0; i < _targetPositions.size(); ++i) {
            const glm::vec3 point = _targetPositions[i];
            // Each point has its own warning and shot: with an interval of 0.2 and an alertTime of
            // 0.5, point 3 is marked at 0.6 s and fired at at 1.1 s.
            const float at = clusterInterval * static_cast<float>(i);
            if (alertTime > 0.0f) _clusterTimer.push_back(Once(at, [this, point] { CreateOneAlert(point); }));
            _clusterTimer.push_back(Once(at + alertTime, [this, point] { FireOneBullet(point); }));
        }
    } else if (alertTime > 0.0f) {
        for (const glm::vec3& point : _targetPositions) CreateOneAlert(point);
        // This callback reads _targetPositions when it fires, not a copy. That holds because
        // FireOneBatch stops the pending timers before the list can be laid out anew.
        _clusterTimer.push_back(Once(alertTime, [this] {
            for (const glm::vec3& point : _targetPositions) FireOneBullet(point);
        }));
    } else {
        for (const glm::vec3& point : _targetPositions) FireOneBullet(point);
    }
}

// Needs no ball and shows no markers: the centre lies manualDistance along the up axis of the
// first fire point, which is the axis the simpler guns shoot along.
void ClusterFirearmMachinery::FireOneBatch_Manual() {
    if (rowCount * colCount <= 0 || firePoint.empty() || !firePoint[0]) return;
    engine::Transform* first = firePoint[0].Get();
    const glm::vec3 centre = first->position() + first->up() * manualDistance;
    auto [plane, ok] = CalculateTargetPlane(centre);
    _targetPlane = plane;
    if (!ok) return;
    CalculateTargetPositions(GridPlacement(centre));
    if (clusterInterval <= 0.0f) {
        for (const glm::vec3& point : _targetPositions) FireOneBullet(point);
        return;
    }
    for (std::size_t i = 0; i < _targetPositions.size(); ++i) {
        const glm::vec3 point = _targetPositions[i];
        _clusterTimer.push_back(
            Once(clusterInterval * static_cast<float>(i), [this, point] { FireOneBullet(point); }));
    }
}

// The marker's life equals the delay between the warning and the shot, so it runs out as the
// bullet leaves.
void ClusterFirearmMachinery::CreateOneAlert(const glm::vec3& point) {
    ShowAlert::Create(alertSprite.Get(), point, alertTime);
}

// The muzzle is looked up again for each shot, so a delayed bullet starts from where the muzzle is
// by then and still heads for the fixed point.
void ClusterFirearmMachinery::FireOneBullet(const glm::vec3& point) {
    engine::Transform* muzzle = NextFireBarrel();
    if (!muzzle) return;
    const glm::vec3 d = point - muzzle->position();
    // A zero vector cannot be normalised, so this one point is skipped while the rest of the grid
    // is still fired.
    if (FirearmMath::NearZero(d)) {
        engine::Log::WarningF("Firearm", "{}: a target at the muzzle itself, no shot", gameObject()->name());
        return;
    }
    ExpireBullet(CreateOneBullet(muzzle->position(), glm::normalize(d)));
}

// Without this, shots and markers still waiting from the last batch would appear after the reset.
void ClusterFirearmMachinery::ResetAsync() {
    StopClusterTimers();
    AimbotFirearmMachinery::ResetAsync();
}

void ClusterFirearmMachinery::Clear() {
    StopClusterTimers();
    AimbotFirearmMachinery::Clear();
}

}  // namespace game
