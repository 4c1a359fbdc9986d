// The helpers of FuzzSupport.h.
#include "fuzz/FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>

#include "engine/core/Log.h"

namespace fuzz {

void QuietLog() {
    // One past the highest level: no line reaches standard error.
    engine::Log::SetEchoLevel(static_cast<engine::LogLevel>(static_cast<int>(engine::LogLevel::Error) + 1));
}

namespace {
std::filesystem::path MakeScratchDir() {
    // In memory when the system has such a folder: the stores under test sync every write to disk,
    // which would make a run of millions of inputs crawl.
    std::error_code ec;
    std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0
            ? std::filesystem::path("/dev/shm")
            : std::filesystem::temp_directory_path();
    std::string pattern = (base / "rollwork-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        Fail("cannot make a scratch folder");
    }
    return pattern;
}

void RemoveScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(ScratchDir(), ignored);
}
}  // namespace

const std::filesystem::path& ScratchDir() {
    static const std::filesystem::path dir = MakeScratchDir();
    static const bool cleanupRegistered = (std::atexit(RemoveScratchDir), true);
    (void)cleanupRegistered;
    return dir;
}

void WriteFile(const std::filesystem::path& path, std::string_view text) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    if (!out) {
        Fail("cannot write " + path.string());
    }
}

void Fail(std::string_view what) {
    std::fprintf(stderr, "fuzz: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

}  // namespace fuzz
