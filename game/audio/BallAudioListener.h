// The game's ear: an object kept across scenes with the engine's audio listener, standing at the
// current ball and turned like the camera, so that positional sounds are heard from the ball.
#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace game {

class BallAudioListener : public engine::Behaviour {
    ENGINE_COMPONENT(BallAudioListener)
public:
    static BallAudioListener* Create();

    engine::Transform* target() const { return _target.Get(); }
    engine::Transform* direction() const { return _direction.Get(); }
    void Tracking(engine::Transform* tf, engine::Transform* c);

    void LateUpdate() override;

private:
    engine::Ref<engine::Transform> _target;
    engine::Ref<engine::Transform> _direction;
};

}  // namespace game
