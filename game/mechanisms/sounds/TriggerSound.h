// TriggerSound: the sound of a moving part passing the ball. While the player's ball stays in its
// trigger volume, the source on its object plays as long as the part keeps moving and stops when
// the part stands still or the ball leaves.
#pragma once

#include <glm/vec3.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "game/machinery/framework/BaseMachinery.h"

namespace game {

class TriggerSound : public BaseMachinery {
    ENGINE_COMPONENT(TriggerSound)
public:
    engine::Ref<engine::AudioSource> audioSource;
    glm::vec3 lastPos{0.0f};

    void OnInit(PartManager* mgr, PartEntity* pe) override;
    void OnTriggerStay(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    void CheckMachineryValid(MachineryReport& report) override;
};

}  // namespace game
