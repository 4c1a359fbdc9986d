// StoredSettings: the persistent per-user key-value store of ints, floats and strings (quality
// level, volumes, player name...). Kept in settings.json in the config folder, read on first use,
// and written through atomically on every change: settings change rarely and none is lost on a crash.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// The file is a JSON object that keeps each value's kind, so 1 and 1.0 stay an int and a float:
//   {"version": 1, "values": {"PlayerName": {"string": "Ann"}, "_Quality_Num": {"int": 1},
//                             "AUDIO_EFFECT_VOLUM_KEY": {"float": 0.5}}}
// Floats that JSON cannot hold are written as {"float": "nan"}, "inf" or "-inf".
//
// A damaged file (cut short, not JSON, wrong shape) gives one warning naming it and the store reads
// as defaults (entries of the wrong shape alone read as defaults, the rest is kept). The damaged
// file is left alone until a value is set; then it is renamed to settings.json.bad first.
//
// Thread-safe; the game uses it from the main thread. All calls follow UserFolders: after
// SetUserDir the next call reads the store of the new folder.
class StoredSettings {
public:
    // Getters answer `defaultValue` when the key is missing or holds another kind of value.
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static bool HasKey(std::string_view key);

    // Setters replace any value of the key, whatever its kind, and write the file. They answer
    // whether the file now holds the change; on false the value still holds for this run and the
    // next change (or Save) tries again. Keys and strings must be valid UTF-8 (else refused, false).
    static bool SetInt(std::string_view key, int value);
    static bool SetFloat(std::string_view key, float value);
    static bool SetString(std::string_view key, std::string_view value);
    static bool DeleteKey(std::string_view key);
    static bool DeleteAll();

    // Writes what a failed write left unsaved; true when the file holds every value.
    static bool Save();
    // Forgets the cached values and reads the file again.
    static void Reload();

    // Where the store lives now: <config folder>/settings.json.
    static std::filesystem::path FilePath();

    // Forgets the cached state without writing, as if the program had just started.
    static void ResetForTests();
};

}  // namespace engine
