/*
 * Builds the persistent listener object and places it once a frame from two handles, one for
 * position and one for rotation. Tracking() only stores the handles; LateUpdate() does the moving.
 */
#include "game/audio/BallAudioListener.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeBuilder.h"

namespace game {

ENGINE_REGISTER(BallAudioListener, engine::Behaviour) {}

BallAudioListener* BallAudioListener::Create() {
    engine::GameObject* go = engine::GameObject::Create("BallAudioListener");
    engine::DontDestroyOnLoad(go);
    go->AddComponent<engine::AudioListener>();
    return go->AddComponent<BallAudioListener>();
}

void BallAudioListener::Tracking(engine::Transform* tf, engine::Transform* c) {
    _target = engine::Ref<engine::Transform>(tf);
    _direction = engine::Ref<engine::Transform>(c);
}

void BallAudioListener::LateUpdate() {
    engine::Transform* t = transform();
    // The handles fall back separately: without a target the ear stands at the origin, without a
    // direction it is unrotated.
    t->SetPosition(_target ? _target.Get()->position() : glm::vec3(0.0f));
    t->SetRotation(_direction ? _direction.Get()->rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

}  // namespace game
