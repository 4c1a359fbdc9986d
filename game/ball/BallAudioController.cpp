/*
 * Turns the ball's collision events into sounds. A new contact is first sorted into roll or hit by
 * IsRoll(): a roll only stores a clip in rollingAudio, while a hit plays its clip at once if fast
 * enough. OnCollisionStay() then plays or stops the stored rolling clip according to the ball's
 * present speed. Choose() picks the clip for both cases from the touched object's components.
 */
#include "game/ball/BallAudioController.h"

#include <cmath>

#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "game/audio/AudioManager.h"
#include "game/audio/AudioMaterialDefine.h"
#include "game/machinery/framework/MachineryMessages.h"

namespace game {

ENGINE_REGISTER(BallAudioController, engine::Behaviour) {
    type.Field("BallMaterialType", &BallAudioController::BallMaterialType);
    type.Field("hitAudio", &BallAudioController::hitAudio);
    type.Field("rollAudio", &BallAudioController::rollAudio);
    type.Handler(MachineryMessages::OnBallDeactivate, &BallAudioController::OnBallDeactivate);
}

namespace {
constexpr float kRollingCosine = -0.76604444311898f;  // cos 140°
// Compared with squared lengths to save a root: sounds need a speed above 2.
constexpr float kLoudSpeedSquared = 4.0f;

std::shared_ptr<engine::AudioClip> At(const std::vector<std::string>& names, MaterialType index) {
    auto i = static_cast<std::size_t>(index);
    // A list shorter than the enum is allowed; the missing material is simply silent.
    if (i >= names.size()) return nullptr;
    return AudioManager::inst().GetAudioClip(names[i], false);
}

glm::vec3 Direction(const glm::vec3& v) {
    float length = glm::length(v);
    // A vector too short to have a direction becomes zero, which avoids a division by zero and
    // gives a dot product of 0 in IsRoll().
    return length > 1e-6f ? v / length : glm::vec3(0.0f);
}
}  // namespace

glm::vec3 BallAudioController::Velocity() const {
    engine::Rigidbody* body = _body.Get();
    if (!body) _body = body = gameObject()->GetComponent<engine::Rigidbody>();
    return body ? body->velocity() : glm::vec3(0.0f);
}

glm::vec3 BallAudioController::ApproachVelocity(const engine::Collision& collision) const {
    // The event's relative velocity is the other side's minus the ball's.
    glm::vec3 v = -collision.relativeVelocity;
    return glm::dot(v, v) > 1e-8f ? v : Velocity();
}

bool BallAudioController::IsRoll(const engine::Collision& collision, glm::vec3& point) const {
    glm::vec3 normal(0.0f);
    if (collision.contacts.empty()) {
        point = transform()->position();
        // The approach is the opposite of this normal, so a clear relative velocity without
        // contacts gives a dot of -1 and counts as a hit.
        normal = Direction(collision.relativeVelocity);
    } else {
        point = glm::vec3(0.0f);
        for (const auto& contact : collision.contacts) {
            point += contact.point;
            normal += contact.normal;
        }
        float n = static_cast<float>(collision.contacts.size());
        point /= n;
        // The averaged normal is not made unit length again: contacts facing different ways
        // shorten it, which pulls the dot towards 0 and so towards rolling.
        normal /= n;
    }
    // With no contacts and no relative velocity the normal is zero: the dot is 0, counted rolling.
    return glm::dot(normal, Direction(ApproachVelocity(collision))) > kRollingCosine;
}

bool BallAudioController::Choose(const engine::Collision& collision, Kind kind,
                                 std::shared_ptr<engine::AudioClip>& clip) const {
    // True means the choice was made, even when the clip is null. For rolling, that null replaces
    // the earlier clip and silences it; false keeps the earlier clip.
    engine::GameObject* other = collision.gameObject;
    if (!other) return false;
    const auto& own = kind == Kind::Hit ? hitAudio : rollAudio;
    if (auto* controller = other->GetComponent<AudioController>()) {
        if (controller->PlayType == AudioPlayType::NoPlay) return false;
        // PlayThis indexes the object's lists by the ball's material; otherwise the ball's lists
        // are indexed by the object's material.
        if (controller->PlayType == AudioPlayType::PlayThis)
            clip = At(kind == Kind::Hit ? controller->hitAudio : controller->rollAudio, BallMaterialType);
        else
            clip = At(own, controller->material);
        return true;
    }
    if (auto* define = other->GetComponent<AudioMaterialDefine>()) {
        clip = At(own, define->material);
        return true;
    }
    return false;
}

void BallAudioController::OnCollisionEnter(const engine::Collision& collision) {
    glm::vec3 point;
    if (IsRoll(collision, point)) {
        std::shared_ptr<engine::AudioClip> clip;
        if (Choose(collision, Kind::Roll, clip)) rollingAudio = clip;
        return;
    }
    // With normal (0,1,0), an approach of (0,-3,1) gives a dot of about -0.95 and gets here as a
    // hit, while (0,-3,3) gives about -0.71 and was taken as rolling above.
    glm::vec3 v = ApproachVelocity(collision);
    if (glm::dot(v, v) <= kLoudSpeedSquared) return;
    std::shared_ptr<engine::AudioClip> clip;
    if (Choose(collision, Kind::Hit, clip) && clip)
        AudioManager::inst().PlayEffectMusicAtPosition(clip, point, false, 1.0f, 1);
}

void BallAudioController::OnCollisionStay(const engine::Collision&) {
    glm::vec3 v = Velocity();
    if (rollingAudio && glm::dot(v, v) > kLoudSpeedSquared) {
        // A null result leaves audioSource as it was, so a source started earlier can still be
        // stopped below.
        if (engine::AudioSource* source = AudioManager::inst().PlayEffectMusic(rollingAudio, false, 1.0f, 1))
            audioSource = source;
    } else if (audioSource) {
        AudioManager::inst().StopSound(audioSource.Get());
        audioSource = nullptr;
    }
}

void BallAudioController::OnBallDeactivate() {
    // Without a clip, OnCollisionStay() takes its stopping branch whatever the speed.
    rollingAudio = nullptr;
}

}  // namespace game
