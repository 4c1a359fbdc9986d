// PlayEffectMusicMachinery: plays a sound where it stands when the player rolls into its box; a
// disposable one plays once per attempt.
#pragma once

#include <string>

#include "game/machinery/framework/UniversalMachinery.h"

namespace engine {
class BoxCollider;
}

namespace game {

class PlayEffectMusicMachinery : public UniversalMachinery {
    ENGINE_COMPONENT(PlayEffectMusicMachinery)
public:
    bool isDisposable = true;
    std::string audioEffectMusic;  // the clip's name
    engine::Ref<engine::BoxCollider> boxCollider;

    void OnInit(PartManager* mgr, PartEntity* pe) override;
    void ResetAsync() override;
    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace game
