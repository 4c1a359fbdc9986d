// The ball's sounds: an impact when it hits something at speed, and a rolling sound while it rolls
// fast, both chosen by the sound material of what it touches and by the ball's own material.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "game/audio/MaterialType.h"

namespace engine {
class AudioClip;
class Rigidbody;
struct Collision;
}  // namespace engine

namespace game {

class BallAudioController : public engine::Behaviour {
    ENGINE_COMPONENT(BallAudioController)
public:
    MaterialType BallMaterialType = MaterialType::Wood;
    // Clip names under Audio/, indexed by the touched surface's MaterialType.
    std::vector<std::string> hitAudio;
    std::vector<std::string> rollAudio;

    std::shared_ptr<engine::AudioClip> rollingAudio;
    engine::Ref<engine::AudioSource> audioSource;

    // Rolling: the contact's normal does not face the motion by more than about 140 degrees. The
    // motion is the ball's as it met the surface (see ApproachVelocity).
    bool IsRoll(const engine::Collision& collision, glm::vec3& point) const;
    // The ball's velocity relative to what it touches, as it was before the step that made the
    // contact. After the step a landing or a head-on hit has already lost the very speed and
    // direction the impact test asks about, and every landing would count as rolling. Without a
    // relative velocity, the ball's own velocity now.
    glm::vec3 ApproachVelocity(const engine::Collision& collision) const;

    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionStay(const engine::Collision& collision) override;
    void OnBallDeactivate();

private:
    enum class Kind { Hit, Roll };
    // False when the touched object leaves the choice as it is.
    bool Choose(const engine::Collision& collision, Kind kind,
                std::shared_ptr<engine::AudioClip>& clip) const;
    glm::vec3 Velocity() const;
    // The ball's body, found once: the rolling test asks for its velocity on every contact of
    // every step.
    mutable engine::Ref<engine::Rigidbody> _body;
};

}  // namespace game
