// The per-user folders: the config folder (stored settings) and the persistent data folder (the
// save archive and other files). Both follow the XDG base directories unless a user folder is set.
#pragma once

#include <filesystem>

namespace engine {

class UserFolders {
public:
    // $XDG_CONFIG_HOME/rollwork, else $HOME/.config/rollwork; <userDir>/config when a user folder
    // is set. Created when missing, on every use (a failure is logged once; the path is still given).
    static std::filesystem::path ConfigDir();
    // $XDG_DATA_HOME/rollwork, else $HOME/.local/share/rollwork; <userDir>/data when a user folder
    // is set. Created when missing, like ConfigDir().
    static std::filesystem::path DataDir();
    // $XDG_CACHE_HOME/rollwork, else $HOME/.cache/rollwork; <userDir>/cache when a user folder is
    // set: files the program can make again (kept program binaries). Created when missing.
    static std::filesystem::path CacheDir();
    // The application's persistent data folder: the same as DataDir().
    static std::filesystem::path PersistentDataPath() { return DataDir(); }

    // Puts the folders under `dir`: config in <dir>/config, data in <dir>/data, cache in <dir>/cache. This is
    // the
    // --user-dir option and what tests use to stay out of the real home folder. An empty path goes
    // back to the XDG folders. Code that cached a folder (StoredSettings) notices the change.
    static void SetUserDir(const std::filesystem::path& dir);
};

}  // namespace engine
