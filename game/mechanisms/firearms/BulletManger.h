// BulletManger: rides on every bullet a gun makes and destroys it when the stage resets, so no shot
// of a failed attempt flies on into the next one. For pooled bullets it also ends the flight: the
// bullet goes inactive when its life is over, ready for its gun's next shot.
#pragma once

#include "engine/scene/Component.h"

namespace game {

class BulletManger : public engine::Behaviour {
    ENGINE_COMPONENT(BulletManger)
public:
    // Joins the stage's state changes; guns call it at once, since a bullet held inactive until
    // its release is not awake yet and must still go with a reset.
    void Subscribe();
    void Awake() override { Subscribe(); }
    // The bullet flies `lifeTime` seconds of game time from now, then goes inactive.
    void Launch(float lifeTime);
    void Update() override;
    void OnDestroy() override { Unsubscribe(); }
    ~BulletManger() override { Unsubscribe(); }

private:
    void Unsubscribe();
    int _listener = 0;
    float _lifeLeft = 0.0f;
    bool _flying = false;
};

}  // namespace game
