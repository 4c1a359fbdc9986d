// GunContinuationMachinery: a plain repeating gun: on a message (or at activation) it makes bullets
// at its muzzle every `intervalTime`, a fixed number of them or without end; a stop pauses it and a
// used-up count stays used up until the part is reset.
#pragma once

#include "engine/core/Ref.h"
#include "game/machinery/framework/UniversalMachinery.h"
#include "game/mechanisms/firearms/BulletPool.h"
#include "game/timing/ITimer.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class GunContinuationMachinery : public UniversalMachinery {
    ENGINE_COMPONENT(GunContinuationMachinery)
public:
    engine::Ref<engine::Transform> firePoint;  // the muzzle; bullets are made as its children
    bool isAutoFire = false;
    float delay = 0.0f;
    engine::Ref<engine::GameObject> bulletTemplate;
    float scale = 1.0f;
    float mass = 10.0f;
    float intervalTime = 0.0f;
    bool bulletIsInfinite = false;
    int bulletCount = 0;
    float lifeTime = 0.0f;
    float speed = 0.0f;
    TimerHandle _updateTimer;

    virtual void StartUpdateTimer();
    virtual void StopUpdateTimer();
    virtual void CreateBullet();

    void Activate() override;
    void ResetAsync() override;
    void Clear() override;

    void ButtonMachineryOpen() { StartUpdateTimer(); }
    void ButtonMachineryPush() { StartUpdateTimer(); }
    void ButtonMachineryClose() { StopUpdateTimer(); }

protected:
    void DropUpdateTimer();
    BulletPool _bullets;  // its shots, kept for the next ones
};

}  // namespace game
