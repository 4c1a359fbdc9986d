/*
 * Passes the sound's handle to the audio service on destruction, if Existing() yields one, then
 * clears it.
 */
#include "game/audio/CountedSound.h"

#include "engine/scene/TypeBuilder.h"
#include "game/audio/AudioManager.h"

namespace game {

ENGINE_REGISTER(CountedSound, engine::Component) {}

void CountedSound::OnDestroy() {
    if (AudioManager* manager = AudioManager::Existing(); manager) manager->OnCountedSoundDestroyed(source);
    source = nullptr;
}

}  // namespace game
