#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "tests/support/TestSupport.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Names in the folder other than the ones expected: a left-over temporary file shows up here.
std::vector<std::string> Entries(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(AtomicFile, WritesAndReplacesExactBytesLeavingNoTemporaryFile) {
    testsupport::TempDir dir;
    fs::path file = dir / "a.json";
    const std::string first("one\0two\n", 8);
    ASSERT_TRUE(WriteFileAtomically(file, first));
    std::string read;
    ASSERT_TRUE(ReadTextFile(file, read));
    EXPECT_EQ(read, first);

    ASSERT_TRUE(WriteFileAtomically(file, "second"));
    ASSERT_TRUE(ReadTextFile(file, read));
    EXPECT_EQ(read, "second");
    ASSERT_TRUE(WriteFileAtomically(file, ""));
    ASSERT_TRUE(ReadTextFile(file, read));
    EXPECT_EQ(read, "");
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"a.json"});
}

TEST(AtomicFile, KeepsTheModeOfTheFileItReplaces) {
    testsupport::TempDir dir;
    fs::path file = dir / "private.txt";
    testsupport::WriteFile(file, "old");
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(WriteFileAtomically(file, "new"));
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST(AtomicFile, RenameOverANonEmptyFolderFailsAndLeavesEverythingAsItWas) {
    testsupport::TempDir dir;
    fs::path target = dir / "settings.json";
    fs::create_directories(target);
    testsupport::WriteFile(target / "inside.txt", "keep me");
    LogCapture log;
    EXPECT_FALSE(WriteFileAtomically(target, "new content"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_EQ(log.Count(LogLevel::Warning, target.string()), 1u);
    EXPECT_TRUE(fs::is_directory(target));
    EXPECT_EQ(testsupport::ReadFile(target / "inside.txt"), "keep me");
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"settings.json"});
}

TEST(AtomicFile, MissingFolderFailsWithOneWarning) {
    testsupport::TempDir dir;
    fs::path target = dir / "no" / "such" / "file.txt";
    LogCapture log;
    EXPECT_FALSE(WriteFileAtomically(target, "x"));
    EXPECT_EQ(log.Count(LogLevel::Warning, target.string()), 1u);
    EXPECT_FALSE(fs::exists(target));
}

// Runs in a child process: with a file size limit (which binds root too) write() fails part way.
// Exits 0 when the write answered false with one warning and the old file is whole.
[[noreturn]] void WriteUnderSizeLimit(const fs::path& file) {
    std::signal(SIGXFSZ, SIG_IGN);  // write() then fails with EFBIG instead of killing us
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max = 4096;
    setrlimit(RLIMIT_FSIZE, &limit);
    LogCapture log;
    bool ok = WriteFileAtomically(file, std::string(100000, 'x'));
    bool warned = log.Count(LogLevel::Warning, file.string()) == 1;
    bool whole = testsupport::ReadFile(file) == "the old archive";
    bool clean = Entries(file.parent_path()) == std::vector<std::string>{"Archive.json"};
    std::_Exit(!ok && warned && whole && clean ? 0 : 1);
}

TEST(AtomicFileDeathTest, WriteFailingMidwayKeepsTheOldFileWhole) {
    // "threadsafe" runs the child as a fresh process, so the limit never touches the test runner.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    testsupport::TempDir dir;
    fs::path file = dir / "Archive.json";
    testsupport::WriteFile(file, "the old archive");
    EXPECT_EXIT(WriteUnderSizeLimit(file), testing::ExitedWithCode(0), "");
}

TEST(AtomicFile, ReadIsQuietForAMissingFileAndWarnsForAFolder) {
    testsupport::TempDir dir;
    std::string out = "stale";
    LogCapture log;
    EXPECT_FALSE(ReadTextFile(dir / "missing.txt", out));
    EXPECT_EQ(out, "");
    EXPECT_EQ(log.Lines().size(), 0u);
    EXPECT_FALSE(ReadTextFile(dir.Path(), out));
    EXPECT_EQ(log.Count(LogLevel::Warning, dir.Path().string()), 1u);
}

}  // namespace
}  // namespace engine
