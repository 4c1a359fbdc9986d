// Fuzz entry point: the stored settings file. Whatever "settings.json" holds, the store reads (as
// defaults where damaged), answers every getter, and takes a new value that reads back after a
// restart.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/StoredSettings.h"
#include "engine/core/UserFolders.h"
#include "fuzz/FuzzSupport.h"

using engine::StoredSettings;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        fuzz::QuietLog();
        engine::UserFolders::SetUserDir(fuzz::ScratchDir());
        return true;
    }();
    (void)ready;
    StoredSettings::ResetForTests();
    fuzz::WriteFile(StoredSettings::FilePath(), fuzz::AsText(data, size));

    // Keys of each kind the game uses, read as every kind.
    for (const char* key :
         {"PlayerName", "_Quality_Num", "AUDIO_EFFECT_VOLUM_KEY", "currentLanguageType", ""}) {
        (void)StoredSettings::GetInt(key, 7);
        (void)StoredSettings::GetFloat(key, 0.5f);
        (void)StoredSettings::GetString(key, "none");
        (void)StoredSettings::HasKey(key);
    }
    // A change writes the file (keeping a damaged one aside); it must survive a restart.
    if (!StoredSettings::SetInt("FuzzWritten", 42)) fuzz::Fail("a setting could not be written");
    StoredSettings::ResetForTests();
    if (StoredSettings::GetInt("FuzzWritten", 0) != 42) fuzz::Fail("a written setting did not read back");
    return 0;
}
