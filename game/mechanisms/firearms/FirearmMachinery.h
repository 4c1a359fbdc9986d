// FirearmMachinery: the base of the guns that fire batches on a loop timer. It decides when firing
// runs from its mode (started by the ball entering its volume, by a message, or at activation), a
// disable count that messages raise and lower, and the current ball's colliders in its volume; it
// makes the bullets, configured with its push table and its deadliness. Its kinds say what a batch is.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "game/machinery/framework/MachineryDefine.h"
#include "game/machinery/framework/UniversalMachinery.h"
#include "game/mechanisms/firearms/BulletPool.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class FirearmMachinery : public UniversalMachinery {
    ENGINE_COMPONENT(FirearmMachinery)
public:
    enum class FireMode : int { Stoped = 0, Auto = 1, Manual = 2 };

    std::vector<engine::Ref<engine::Transform>> firePoint;  // muzzles in turn; up = shooting direction
    bool autoStartup = false;
    float delayStartup = 0.0f;
    bool deathMode = false;
    bool anyBall = false;
    int fireCount = -1;  // batches in an Auto run; negative = without end
    int manualCount = 1;
    float fireInterval = 0.0f;
    bool resetCountWhenClose = false;
    engine::Ref<engine::GameObject> bulletTemplate;  // an inactive object copied for each shot
    float bulletScale = 1.0f;
    float bulletExistTime = 0.0f;
    float bulletSpeed = 0.0f;
    float speedPaper = 15.0f;
    float speedWood = 5.0f;
    float speedStone = 2.5f;
    float bulletMass = -1.0f;
    bool damageBoss = false;
    ButtonMachineryMessage damageMessage = ButtonMachineryMessage::Increment;
    int barrelIndex = 0;
    FireMode fireMode = FireMode::Stoped;
    int disableCount = 0;
    int triggerCount = 0;

    virtual void StartFire(bool switchMode) = 0;
    virtual void StopFire() = 0;

    void ResetAsync() override;
    void Activate() override;
    void CheckMachineryValid(MachineryReport& report) override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

    void ButtonMachineryOpen() { TriggerStartFire(false); }
    void ButtonMachineryClose() { TriggerStopFire(); }
    void ButtonMachineryIncrement();
    void ButtonMachineryDecrement();

protected:
    FirearmMachinery() = default;

    // A bullet under the stage's bullet root at `position`, flying along `direction` (unit).
    engine::GameObject* CreateOneBullet(const glm::vec3& position, const glm::vec3& direction);
    // The next muzzle in turn; null (with one error line) when there is none.
    engine::Transform* NextFireBarrel();
    void TriggerStartFire(bool autoFire);
    void TriggerStopFire();
    // The bullet goes out when its lifetime ends (and waits in the pool for a later shot).
    void ExpireBullet(engine::GameObject* bullet) const;
    BulletPool _bullets;

private:
    bool CountsForTrigger(const engine::Collider* other) const;
    bool _reportedNoMuzzle = false;
};

}  // namespace game
