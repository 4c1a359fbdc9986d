// The music and sound-effect switches as the player set them, kept in the stored settings under
// the audio service's own keys, so that the audio service reads what the menu wrote.
// Switching goes through the audio service, which fades the group and keeps the volumes.
#pragma once

#include "game/audio/AudioConfig.h"

namespace game {

namespace AudioSwitches {
inline constexpr const char* kEffectKey = AudioConfig::AUDIO_EFFECT_ENABLED_PREF_KEY;
inline constexpr const char* kMusicKey = AudioConfig::AUDIO_MUSIC_ENABLED_PREF_KEY;

// Both are on until the player switches them off.
bool MusicEnabled();
bool EffectEnabled();
void SetMusicEnabled(bool on);
void SetEffectEnabled(bool on);
}  // namespace AudioSwitches

}  // namespace game
