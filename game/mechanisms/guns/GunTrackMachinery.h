// GunTrackMachinery: a turret on the repeating gun: while the ball is in its zone it turns towards
// the ball, marks its spot with the HUD aim marker and, after a warning, fires one bullet straight
// out of its muzzle.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "game/mechanisms/firearms/GunContinuationMachinery.h"

namespace game {

class TriggerProxy;

class GunTrackMachinery : public GunContinuationMachinery {
    ENGINE_COMPONENT(GunTrackMachinery)
public:
    float speedPaper = 20.0f, speedWood = 20.0f, speedStone = 20.0f;
    float alertDuration = 0.5f;
    float rotateSpeed = 180.0f;
    engine::Ref<engine::Transform> pedestal;
    engine::Ref<engine::Transform> barrel;
    engine::Ref<engine::GameObject> aimMarkerTemplate;
    bool isTrack = false;
    TimerHandle alertDelayTimer;
    glm::vec3 alertPosition{0.0f};
    bool waitAlert = false;

    void StartUpdateTimer() override;
    void StopUpdateTimer() override;
    void CreateBullet() override;

    void OnInit(PartManager* mgr, PartEntity* pe) override;
    void ResetAsync() override;
    void Clear() override;
    void Update() override;
    void CheckMachineryValid(MachineryReport& report) override;

    // Releases and holds still pending (every one is kept, so a reset stops them all).
    int pendingAlerts() const;

private:
    void Turn(engine::Transform* t, glm::vec3 d);
    void StopAlerts();
    std::vector<TimerHandle> _alertTimers;
};

}  // namespace game
