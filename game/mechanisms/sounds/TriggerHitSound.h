// TriggerHitSound: an impact sound at the mechanism's place when something hits it, chosen from a
// set of four clips by the sound material of what hit it or, unless it answers only to the
// scenery, by the kind of ball that hit it.
#pragma once

#include <optional>

#include "engine/core/Ref.h"
#include "game/audio/AudioMaterialDefine.h"
#include "game/machinery/framework/BaseMachinery.h"

namespace game {

class TriggerHitSound : public BaseMachinery {
    ENGINE_COMPONENT(TriggerHitSound)
public:
    // Its hitAudio holds the clips by slot: by surface 0 metal, 1 wood, 2 paper, 3 stone; by ball
    // 0 stone, 1 wood, 2 paper.
    engine::Ref<AudioController> hitAudio;
    // Answer only to marked scenery, never to the player's ball.
    bool notRespondPlayerMode = true;

    // The slot the hit object chooses; none when it makes no sound here.
    std::optional<int> ClipIndex(const engine::Collision& collision) const;

    void OnCollisionEnter(const engine::Collision& collision) override;
    void CheckMachineryValid(MachineryReport& report) override;
};

}  // namespace game
