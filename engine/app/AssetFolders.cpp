/*
 * Builds an ordered list of folders that may hold the game's data and picks the first that does.
 * The environment and the executable's link are read again at each call, as nothing is cached. A
 * place that cannot be determined comes back as an empty path and is left out of the list.
 */
#include "engine/app/AssetFolders.h"

#include <cstdlib>
#include <sstream>
#include <system_error>

namespace engine {

namespace {

// Unset, empty and relative values all give an empty path.
std::filesystem::path AbsoluteVariable(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return {};
    std::filesystem::path path(value);
    return path.is_absolute() ? path : std::filesystem::path();
}

std::filesystem::path DataHome() {
    std::filesystem::path home = AbsoluteVariable("XDG_DATA_HOME");
    if (!home.empty()) return home;
    std::filesystem::path user = AbsoluteVariable("HOME");
    // Joining onto an empty path would give the relative `.local/share`, so the empty path is
    // passed on as it is.
    return user.empty() ? user : user / ".local/share";
}

std::vector<std::filesystem::path> DataDirs() {
    const char* value = std::getenv("XDG_DATA_DIRS");
    std::string list = value && *value ? value : "/usr/local/share:/usr/share";
    std::vector<std::filesystem::path> dirs;
    std::stringstream stream(list);
    // Empty entries are not absolute and drop out too: `/a::b` leaves only `/a`.
    for (std::string entry; std::getline(stream, entry, ':');)
        if (std::filesystem::path(entry).is_absolute()) dirs.emplace_back(entry);
    return dirs;
}

}  // namespace

std::filesystem::path AssetFolders::ExecutableDir() {
    std::error_code error;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : exe.parent_path();
}

std::vector<std::filesystem::path> AssetFolders::Candidates(const std::string& app,
                                                            const std::filesystem::path& sourceTreeDir) {
    std::vector<std::filesystem::path> candidates;
    std::filesystem::path exeDir = ExecutableDir();
    // The `..` is resolved in the text alone: `/opt/bin` gives `/opt/share/<app>/assets`.
    if (!exeDir.empty()) candidates.push_back((exeDir / ".." / "share" / app / "assets").lexically_normal());
    // Before the XDG folders, so that a build never plays the data of an installed copy.
    if (!sourceTreeDir.empty()) candidates.push_back(sourceTreeDir);
    std::filesystem::path home = DataHome();
    if (!home.empty()) candidates.push_back(home / app / "assets");
    for (const std::filesystem::path& dir : DataDirs()) candidates.push_back(dir / app / "assets");
    return candidates;
}

std::filesystem::path AssetFolders::Find(const std::string& app, const std::filesystem::path& sourceTreeDir) {
    // With an error code, a folder that cannot be looked into counts as no match instead of
    // throwing.
    std::error_code error;
    for (const std::filesystem::path& dir : Candidates(app, sourceTreeDir))
        if (std::filesystem::is_regular_file(dir / "ProjectSettings.json", error)) return dir;
    return {};
}

}  // namespace engine
