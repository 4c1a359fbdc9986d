// Where the game's data is: an installed game keeps it beside its executable's folder
// (<prefix>/share/rollwork/assets) or in an XDG data folder; a build runs from its source tree.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class AssetFolders {
public:
    // The folders tried, in order: <exe>/../share/<app>/assets, `sourceTreeDir` (the tree a build
    // was made from; empty for none), $XDG_DATA_HOME/<app>/assets, then each of $XDG_DATA_DIRS
    // (default /usr/local/share:/usr/share) with <app>/assets. Relative XDG entries are ignored.
    static std::vector<std::filesystem::path> Candidates(const std::string& app,
                                                         const std::filesystem::path& sourceTreeDir);
    // The first candidate that holds a game's data (its ProjectSettings.json); empty when none does.
    static std::filesystem::path Find(const std::string& app, const std::filesystem::path& sourceTreeDir);
    // The folder of the running executable (/proc/self/exe), empty when it cannot be read.
    static std::filesystem::path ExecutableDir();
};

}  // namespace engine
