/*
 * Maps a collision to one of four clip slots and plays that clip at the mechanism's position.
 * OnCollisionEnter first makes sure the clip set is complete, then asks ClipIndex, which looks for
 * a sound material on the object hit and, if allowed, for a ball. The slot functions return -1 for
 * no match, and Slot turns that into an empty optional, which means silence.
 */
#include "game/mechanisms/sounds/TriggerHitSound.h"

#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "game/audio/AudioManager.h"
#include "game/ball/BallEntity.h"
#include "game/machinery/framework/MachineryDefine.h"

namespace game {

ENGINE_REGISTER(TriggerHitSound, BaseMachinery) {
    type.Field("hitAudio", &TriggerHitSound::hitAudio);
    type.Field("notRespondPlayerMode", &TriggerHitSound::notRespondPlayerMode);
}

namespace {
constexpr std::size_t kClipCount = 4;

// The slots of the four clips, by surface and by ball. Neither is MaterialType's order, and that
// is deliberate: the clip sets of the templates are laid out this way.
int SlotOfMaterial(MaterialType material) {
    switch (material) {
        case MaterialType::Metal:
            return 0;
        case MaterialType::Wood:
            return 1;
        case MaterialType::Paper:
            return 2;
        case MaterialType::Stone:
            return 3;
    }
    return -1;
}

// The same material has different slots in the two tables: stone is 3 as a surface but 0 as a
// ball, so the functions are not interchangeable.
int SlotOfBall(EBallType kind) {
    switch (kind) {
        case EBallType::Stone:
            return 0;
        case EBallType::Wood:
            return 1;
        case EBallType::Paper:
            return 2;
        case EBallType::None:
            break;
    }
    return -1;
}

std::optional<int> Slot(int slot) {
    if (slot < 0) return std::nullopt;
    return slot;
}
}  // namespace

std::optional<int> TriggerHitSound::ClipIndex(const engine::Collision& collision) const {
    engine::GameObject* other = collision.gameObject;
    if (!other) return std::nullopt;
    auto* define = other->GetComponent<AudioMaterialDefine>();
    if (notRespondPlayerMode) {
        // The layer test comes on top of the material test because the player's ball could carry
        // an AudioMaterialDefine too, and must still stay silent here.
        if (other->layer() == static_cast<int>(ELayerDefine::UserBall) || !define) return std::nullopt;
        return Slot(SlotOfMaterial(define->material));
    }
    // A sound material wins over the kind of ball: a stone ball marked as stone gives slot 3, an
    // unmarked one slot 0.
    if (define) return Slot(SlotOfMaterial(define->material));
    // A ball's collider may sit on a child of its body.
    BallEntity* ball = other->GetComponent<BallEntity>();
    if (!ball && collision.rigidbody) ball = collision.rigidbody->gameObject()->GetComponent<BallEntity>();
    if (ball) return Slot(SlotOfBall(ball->type));
    return std::nullopt;
}

void TriggerHitSound::OnCollisionEnter(const engine::Collision& collision) {
    AudioController* clips = hitAudio.Get();
    // Slots run from 0 to 3, so demanding four clips here keeps the index below in range. A
    // shorter set plays nothing, even for slots it does hold.
    if (!clips || clips->hitAudio.size() < kClipCount) return;
    std::optional<int> index = ClipIndex(collision);
    if (!index) return;
    AudioManager& audio = AudioManager::inst();
    audio.PlayEffectMusicAtPosition(
        audio.GetAudioClip(clips->hitAudio[static_cast<std::size_t>(*index)], false), transform()->position(),
        false, 0.5f, 3);
}

void TriggerHitSound::CheckMachineryValid(MachineryReport& report) {
    // The empty reference is ruled out first, since the second test reads through it.
    if (!hitAudio)
        report.Problem("hitAudio", "names no AudioController");
    else if (hitAudio.Get()->hitAudio.size() < kClipCount)
        report.Problem("hitAudio", "its AudioController holds fewer than four hit clips: nothing plays");
}

}  // namespace game
