// ClusterFirearmMachinery: a turret whose batch is a grid of shots spread over a plane around the
// ball (or, ordered by a message, around a point ahead of its first muzzle), each spot marked on
// the ground before the shot lands there, all at once or one after another.
#pragma once

#include <utility>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "game/mechanisms/firearms/AimbotFirearmMachinery.h"

namespace game {

enum class ClusterFirearmPlane : int {
    Actual = 0,
    CustomPlane = 1,
    CustomAxis = 2,
    Right = 3,
    Up = 4,
    Forward = 5
};

// A plane through `point` with unit `normal`.
struct TargetPlane {
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec3 point{0.0f};
};

class ClusterFirearmMachinery : public AimbotFirearmMachinery {
    ENGINE_COMPONENT(ClusterFirearmMachinery)
public:
    ClusterFirearmPlane targetPlane = ClusterFirearmPlane::CustomPlane;
    float manualDistance = 10.0f;
    float clusterInterval = 0.0f;
    int rowCount = 3, colCount = 3;
    float rowDistance = 1.0f, colDistance = 1.0f;
    float rowOffset = 0.0f, colOffset = 0.0f;
    bool colFirst = false;
    TargetPlane _targetPlane;
    std::vector<glm::vec3> _targetPositions;
    std::vector<TimerHandle> _clusterTimer;

    void FireOneBatch() override;
    void FireOneBatch_Auto();
    void FireOneBatch_Manual();
    // The plane of the grid around `target`; false when the target sits at the muzzle.
    std::pair<TargetPlane, bool> CalculateTargetPlane(const glm::vec3& target);
    void CalculateTargetPositions(const glm::mat4& placement);
    void CreateOneAlert(const glm::vec3& point);
    void FireOneBullet(const glm::vec3& point);

    void ResetAsync() override;
    void Clear() override;

private:
    void StopClusterTimers();
    glm::mat4 GridPlacement(const glm::vec3& centre) const;
};

}  // namespace game
