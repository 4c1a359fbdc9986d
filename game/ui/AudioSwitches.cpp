#include "game/ui/AudioSwitches.h"

#include "engine/core/StoredSettings.h"
#include "game/audio/AudioManager.h"

namespace game::AudioSwitches {

// The audio service stores what it is given under the same keys, so reading the stored settings
// answers the service's own state.
bool MusicEnabled() {
    return engine::StoredSettings::GetInt(kMusicKey, 1) != 0;
}
bool EffectEnabled() {
    return engine::StoredSettings::GetInt(kEffectKey, 1) != 0;
}

void SetMusicEnabled(bool on) {
    if (AudioManager::inst().initialised())
        AudioManager::inst().audioMusciEnabled(on);
    else
        engine::StoredSettings::SetInt(kMusicKey, on ? 1 : 0);
}

void SetEffectEnabled(bool on) {
    if (AudioManager::inst().initialised())
        AudioManager::inst().audioEffectEnabled(on);
    else
        engine::StoredSettings::SetInt(kEffectKey, on ? 1 : 0);
}

}  // namespace game::AudioSwitches
