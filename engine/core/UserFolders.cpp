#include "engine/core/UserFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <set>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr const char* kAppFolder = "rollwork";

struct FolderState {
    std::mutex mutex;
    std::filesystem::path userDir;           // empty: XDG folders
    std::set<std::filesystem::path> warned;  // folders whose creation failed and was logged
};

FolderState& State() {
    // Never destroyed: code running during exit (worker threads, static destructors) may ask.
    static auto* state = new FolderState;
    return *state;
}

// An XDG variable counts only when it holds an absolute path; relative ones are to be ignored.
std::filesystem::path XdgBase(const char* variable, const char* homeRelative) {
    const char* value = std::getenv(variable);
    if (value && value[0] == '/') return value;
    std::filesystem::path home;
    const char* h = std::getenv("HOME");
    if (h && h[0] != '\0') {
        home = h;
    } else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) {
        home = pw->pw_dir;
    } else {
        home = std::filesystem::temp_directory_path();
    }
    return home / homeRelative;
}

// Called with the state locked. Checked on every use (one stat when the folder is there), so a
// folder removed while the game runs comes back; a failure is logged once per folder.
void Ensure(FolderState& state, const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec && state.warned.insert(dir).second)
        Log::WarningF("UserFolders", "cannot create folder {}: {}", dir.string(), ec.message());
}

std::filesystem::path Folder(const char* userSub, const char* variable, const char* homeRelative) {
    FolderState& state = State();
    std::lock_guard lock(state.mutex);
    std::filesystem::path dir =
        state.userDir.empty() ? XdgBase(variable, homeRelative) / kAppFolder : state.userDir / userSub;
    Ensure(state, dir);
    return dir;
}

}  // namespace

std::filesystem::path UserFolders::ConfigDir() {
    return Folder("config", "XDG_CONFIG_HOME", ".config");
}

std::filesystem::path UserFolders::DataDir() {
    return Folder("data", "XDG_DATA_HOME", ".local/share");
}

std::filesystem::path UserFolders::CacheDir() {
    return Folder("cache", "XDG_CACHE_HOME", ".cache");
}

void UserFolders::SetUserDir(const std::filesystem::path& dir) {
    FolderState& state = State();
    std::lock_guard lock(state.mutex);
    std::error_code ec;
    // Absolute, so a later change of the working folder does not move the user's files.
    state.userDir = dir.empty() ? dir : std::filesystem::absolute(dir, ec);
    if (ec) state.userDir = dir;
}

}  // namespace engine
