/*
 * Counts down a launched bullet's life and deactivates it at zero, while a stage listener destroys
 * it outright on a reset.
 */
#include "game/mechanisms/firearms/BulletManger.h"

#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeBuilder.h"
#include "game/play/IStagePlay.h"

namespace game {

ENGINE_REGISTER(BulletManger, engine::Behaviour) {}

void BulletManger::Subscribe() {
    // Both the gun and Awake call this; a listener already held makes the second call do nothing.
    if (_listener || !IStagePlay::HasInstance()) return;
    engine::Ref<BulletManger> self(this);
    _listener = IStagePlay::inst().StateChanged.AddListener([self](StageState state) {
        if (state != StageState::Reset) return;
        if (BulletManger* b = self.Get()) engine::Destroy(b->gameObject());
    });
}

void BulletManger::Launch(float lifeTime) {
    _lifeLeft = lifeTime;
    _flying = true;
}

void BulletManger::Update() {
    if (!_flying) return;
    _lifeLeft -= engine::Time::deltaTime;
    if (_lifeLeft > 0.0f) return;
    _flying = false;
    gameObject()->SetActive(false);
}

// Runs from OnDestroy and again from the destructor; the zeroed id turns the repeat into a no-op.
void BulletManger::Unsubscribe() {
    if (_listener && IStagePlay::HasInstance()) IStagePlay::inst().StateChanged.RemoveListener(_listener);
    _listener = 0;
}

}  // namespace game
