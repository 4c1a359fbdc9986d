// Put on the object of every sound the audio service counts: when that object is destroyed, by the
// service or by anyone else (sounds under stage objects die with the map), the service uncounts
// and unlists it, so that lost sounds never use up the cap on sounds playing at once.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace game {

class CountedSound : public engine::Component {
    ENGINE_COMPONENT(CountedSound)
public:
    // By handle: the source may be gone before this runs.
    engine::Ref<engine::AudioSource> source;
    void OnDestroy() override;
};

}  // namespace game
