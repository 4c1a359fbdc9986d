// Where the game looks for its data when no --assets is given: its own install first, then the
// tree it was built from, then the XDG data folders, and only folders that hold a game's data.
#include "engine/app/AssetFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "tests/support/TestSupport.h"

namespace {

using engine::AssetFolders;
namespace fs = std::filesystem;

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : _name(name) {
        if (const char* old = std::getenv(name)) _old = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (_old)
            setenv(_name, _old->c_str(), 1);
        else
            unsetenv(_name);
    }

private:
    const char* _name;
    std::optional<std::string> _old;
};

void MakeGameData(const fs::path& dir) {
    fs::create_directories(dir);
    std::ofstream(dir / "ProjectSettings.json") << "{}";
}

TEST(AssetFoldersTest, TheInstallComesFirstThenTheSourceTreeThenTheXdgFoldersInOrder) {
    testsupport::TempDir temp;
    ScopedEnv home("XDG_DATA_HOME", (temp.Path() / "home").string());
    ScopedEnv dirs("XDG_DATA_DIRS",
                   (temp.Path() / "one").string() + ":relative/ignored::" + (temp.Path() / "two").string());
    auto candidates = AssetFolders::Candidates("rollwork", temp.Path() / "source");
    ASSERT_EQ(candidates.size(), 5u);
    EXPECT_EQ(candidates[0], (AssetFolders::ExecutableDir() / "../share/rollwork/assets").lexically_normal());
    EXPECT_EQ(candidates[1], temp.Path() / "source");
    EXPECT_EQ(candidates[2], temp.Path() / "home/rollwork/assets");
    EXPECT_EQ(candidates[3], temp.Path() / "one/rollwork/assets");
    EXPECT_EQ(candidates[4], temp.Path() / "two/rollwork/assets");
}

TEST(AssetFoldersTest, FindTakesTheFirstFolderThatHoldsGameDataAndNothingWhenNoneDoes) {
    testsupport::TempDir temp;
    ScopedEnv home("XDG_DATA_HOME", (temp.Path() / "home").string());
    ScopedEnv dirs("XDG_DATA_DIRS", (temp.Path() / "one").string() + ":" + (temp.Path() / "two").string());
    fs::path source = temp.Path() / "source";
    EXPECT_EQ(AssetFolders::Find("rollwork", source), fs::path());
    // A folder of the right name without the game's settings file is not the game's data.
    fs::create_directories(temp.Path() / "one/rollwork/assets");
    MakeGameData(temp.Path() / "two/rollwork/assets");
    EXPECT_EQ(AssetFolders::Find("rollwork", source), temp.Path() / "two/rollwork/assets");
    MakeGameData(temp.Path() / "home/rollwork/assets");
    EXPECT_EQ(AssetFolders::Find("rollwork", source), temp.Path() / "home/rollwork/assets");
    MakeGameData(source);
    EXPECT_EQ(AssetFolders::Find("rollwork", source), source);
}

TEST(AssetFoldersTest, UnsetXdgVariablesMeanTheUsualFolders) {
    ScopedEnv home("HOME", "/home/player");
    ScopedEnv dataHome("XDG_DATA_HOME", "");
    ScopedEnv dataDirs("XDG_DATA_DIRS", "");
    auto candidates = AssetFolders::Candidates("rollwork", {});
    ASSERT_EQ(candidates.size(), 4u);
    EXPECT_EQ(candidates[1], fs::path("/home/player/.local/share/rollwork/assets"));
    EXPECT_EQ(candidates[2], fs::path("/usr/local/share/rollwork/assets"));
    EXPECT_EQ(candidates[3], fs::path("/usr/share/rollwork/assets"));
}

}  // namespace
