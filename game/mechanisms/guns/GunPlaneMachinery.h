// GunPlaneMachinery: fires volleys at the ball: each lays a grid of shots on a plane through the
// ball, marks every spot with a spinning, blinking warning sign, and releases the shots one after
// another, each flying from the muzzle to its marked spot.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/anim/Tween.h"
#include "engine/core/Ref.h"
#include "game/machinery/framework/UniversalMachinery.h"
#include "game/timing/ITimer.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class TriggerProxy;

class GunPlaneMachinery : public UniversalMachinery {
    ENGINE_COMPONENT(GunPlaneMachinery)
public:
    engine::Ref<engine::Transform> firePoint;
    engine::Ref<engine::GameObject> bulletTemplate;
    bool isAutoFire = false;
    float delay = 0.0f;
    float intervalTime = 0.0f;
    bool bulletIsInfinite = false;
    int planeCount = 0;
    float lifeTime = 0.0f;
    float scale = 1.0f;
    float mass = 10.0f;
    float delayfire = 0.0f;
    float countX = 2.0f, countY = 2.0f;
    float offsetX = 2.0f, offsetY = 2.0f;
    float speed = 2.0f;
    bool verticalFireMode = false;
    engine::Ref<engine::GameObject> tipSprite;
    std::vector<engine::Ref<engine::GameObject>> tipList;
    TimerHandle _updateTimer;
    engine::Ref<engine::Transform> targetBall;
    engine::Ref<TriggerProxy> _triggerProxy;
    glm::vec3 PlaneRight{0.0f}, PlaneUp{0.0f};
    glm::vec3 firePos{0.0f}, targetPos{0.0f}, dir{0.0f};
    std::vector<engine::Tween> tweenerList;
    float checkTime = 0.0f;
    bool isTwinkle = false;
    TimerHandle onceDaleyTimer;

    virtual void CreateBullet();
    void StartUpdateTimer();
    void StopUpdateTimer();
    void ButtonMachineryOpen() { StartUpdateTimer(); }
    void ButtonMachineryPush() { StartUpdateTimer(); }
    void ButtonMachineryClose() { StopUpdateTimer(); }

    void OnInit(PartManager* mgr, PartEntity* pe) override;
    void Activate() override;
    void ResetAsync() override;
    void Clear() override;
    void Update() override;
    void CheckMachineryValid(MachineryReport& report) override;

    // The grid's axes for a volley along `direction` (unit); a defined pair for every direction.
    static void PlaneAxes(const glm::vec3& direction, glm::vec3& right, glm::vec3& up);
    // Release timers still pending (earlier shots of a volley as well as the last).
    int pendingReleases() const;

private:
    void ZoneEnter(engine::Collider* other);
    void ZoneExit(engine::Collider* other);
    void Release(engine::Ref<engine::GameObject> bullet, engine::Ref<engine::GameObject> sign,
                 glm::vec3 point, glm::vec3 direction);
    void StopAll();
    void DropFinished();
    std::vector<TimerHandle> _releaseTimers;
};

}  // namespace game
