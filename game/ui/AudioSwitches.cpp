#include "game/ui/AudioSwitches.h"

#include "engine/core/StoredSettings.h"

namespace game::AudioSwitches {

bool MusicEnabled() {
    return engine::StoredSettings::GetInt(kMusicKey, 1) != 0;
}
bool EffectEnabled() {
    return engine::StoredSettings::GetInt(kEffectKey, 1) != 0;
}

void SetMusicEnabled(bool on) {
    engine::StoredSettings::SetInt(kMusicKey, on ? 1 : 0);
}

void SetEffectEnabled(bool on) {
    engine::StoredSettings::SetInt(kEffectKey, on ? 1 : 0);
}

}  // namespace game::AudioSwitches
