// The stored-settings keys of the audio switches and volumes; each key is its own name.
#pragma once

namespace game {

struct AudioConfig {
    static constexpr const char* AUDIO_EFFECT_ENABLED_PREF_KEY = "AUDIO_EFFECT_ENABLED_PREF_KEY";
    static constexpr const char* AUDIO_MUSIC_ENABLED_PREF_KEY = "AUDIO_MUSIC_ENABLED_PREF_KEY";
    static constexpr const char* AUDIO_BACKGROUND_VOLUM_KEY = "AUDIO_BACKGROUND_VOLUM_KEY";
    static constexpr const char* AUDIO_EFFECT_VOLUM_KEY = "AUDIO_EFFECT_VOLUM_KEY";
};

}  // namespace game
