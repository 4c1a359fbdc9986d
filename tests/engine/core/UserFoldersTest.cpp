/*
 * Checks where the config and data folders are looked up: under an explicit user directory if one
 * is set, otherwise through the XDG variables, and finally under HOME. Asking for a folder also
 * creates it. ScopedEnv and the fixture undo the changes to the environment and the override,
 * which are shared by the whole process.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/UserFolders.h"
#include "tests/support/TestSupport.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    // A null value unsets the variable. The old text is copied because setenv may invalidate the
    // pointer from getenv. The name is kept as a bare pointer and must outlive this object, as a
    // literal does.
    ScopedEnv(const char* name, const char* value) : _name(name) {
        if (const char* old = std::getenv(name)) _old = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        // The optional tells a variable that was unset from one that was set to empty text.
        if (_old)
            ::setenv(_name, _old->c_str(), 1);
        else
            ::unsetenv(_name);
    }

private:
    const char* _name;
    std::optional<std::string> _old;
};

class UserFoldersTest : public testing::Test {
protected:
    ~UserFoldersTest() override { UserFolders::SetUserDir({}); }
    testsupport::TempDir dir;
};

TEST_F(UserFoldersTest, UserDirHoldsConfigAndDataCreatedOnUse) {
    UserFolders::SetUserDir(dir.Path());
    EXPECT_EQ(UserFolders::ConfigDir(), dir / "config");
    EXPECT_EQ(UserFolders::DataDir(), dir / "data");
    EXPECT_EQ(UserFolders::PersistentDataPath(), dir / "data");
    EXPECT_TRUE(fs::is_directory(dir / "config"));
    EXPECT_TRUE(fs::is_directory(dir / "data"));
    fs::remove_all(dir / "data");  // removed while running: comes back on next use
    EXPECT_TRUE(fs::is_directory(UserFolders::DataDir()));
}

TEST_F(UserFoldersTest, FollowsXdgVariablesAndFallsBackToHome) {
    // The empty path turns the override off, so the environment decides.
    UserFolders::SetUserDir({});
    std::string home = (dir / "home").string();
    // Redirected before any lookup, so even the fallback creates its folders in the temporary
    // directory and not in the real home.
    ScopedEnv h("HOME", home.c_str());
    {
        std::string config = (dir / "xdgconfig").string(), data = (dir / "xdgdata").string();
        ScopedEnv c("XDG_CONFIG_HOME", config.c_str());
        ScopedEnv d("XDG_DATA_HOME", data.c_str());
        EXPECT_EQ(UserFolders::ConfigDir(), dir / "xdgconfig" / "rollwork");
        EXPECT_EQ(UserFolders::DataDir(), dir / "xdgdata" / "rollwork");
        EXPECT_TRUE(fs::is_directory(dir / "xdgdata" / "rollwork"));
    }
    {
        ScopedEnv c("XDG_CONFIG_HOME", nullptr);
        ScopedEnv d("XDG_DATA_HOME", "relative/path");  // relative values are ignored
        EXPECT_EQ(UserFolders::ConfigDir(), dir / "home" / ".config" / "rollwork");
        EXPECT_EQ(UserFolders::DataDir(), dir / "home" / ".local" / "share" / "rollwork");
    }
}

}  // namespace
}  // namespace engine
