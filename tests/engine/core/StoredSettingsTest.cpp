/*
 * Drives a static settings store that keeps typed values by key in config/settings.json under the
 * user folder. Loaded values are cached, a setter writes to disk and answers whether that worked,
 * and a getter falls back to a default when the key is missing or holds another kind. The fixture
 * points the user folder at a temporary directory, and Restart drops the cached state so that the
 * next read must come from disk. The later tests damage the file or block its path, and count the
 * warnings with LogCapture.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/StoredSettings.h"
#include "engine/core/UserFolders.h"
#include "tests/support/TestSupport.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class StoredSettingsTest : public testing::Test {
protected:
    StoredSettingsTest() {
        // dir is a member, so it is already built when this body runs.
        UserFolders::SetUserDir(dir.Path());
        // The store is static, so values cached by an earlier test would otherwise answer for this
        // new folder.
        StoredSettings::ResetForTests();
    }
    ~StoredSettingsTest() override {
        StoredSettings::ResetForTests();
        // The empty path drops the override, because the temporary directory does not outlive the
        // fixture.
        UserFolders::SetUserDir({});
    }
    // As if the program were started again.
    static void Restart() { StoredSettings::ResetForTests(); }
    // Built by hand instead of asking the store, so that a wrong FilePath() shows up as a failure.
    fs::path File() const { return dir / "config" / "settings.json"; }

    testsupport::TempDir dir;
};

TEST_F(StoredSettingsTest, ValuesSurviveARestartWithTheirKinds) {
    EXPECT_EQ(StoredSettings::FilePath(), File());
    EXPECT_TRUE(StoredSettings::SetInt("_Quality_Num", 2));
    EXPECT_TRUE(StoredSettings::SetFloat("AUDIO_EFFECT_VOLUM_KEY", 1.0f));
    EXPECT_TRUE(StoredSettings::SetString("PlayerName", "Ann"));
    Restart();
    // The defaults here differ from the stored values, so a lost entry cannot pass as a hit.
    EXPECT_EQ(StoredSettings::GetInt("_Quality_Num", 1), 2);
    EXPECT_EQ(StoredSettings::GetFloat("AUDIO_EFFECT_VOLUM_KEY", 0.5f), 1.0f);
    EXPECT_EQ(StoredSettings::GetString("PlayerName"), "Ann");

    // A float of 1.0 is still a float, an int still an int: the wrong getter answers the default.
    EXPECT_EQ(StoredSettings::GetInt("AUDIO_EFFECT_VOLUM_KEY", -7), -7);
    EXPECT_EQ(StoredSettings::GetFloat("_Quality_Num", 0.25f), 0.25f);
    EXPECT_EQ(StoredSettings::GetInt("PlayerName", 3), 3);
    EXPECT_EQ(StoredSettings::GetString("_Quality_Num", "none"), "none");

    // On disk the kind is the name of the entry's single member, such as int or float. That is
    // what keeps a float of 1.0 apart from an int after a reload.
    auto root = nlohmann::json::parse(testsupport::ReadFile(File()));
    EXPECT_EQ(root["values"]["_Quality_Num"], nlohmann::json({{"int", 2}}));
    EXPECT_EQ(root["values"]["AUDIO_EFFECT_VOLUM_KEY"], nlohmann::json({{"float", 1.0}}));
    EXPECT_EQ(root["values"]["PlayerName"], nlohmann::json({{"string", "Ann"}}));
}

TEST_F(StoredSettingsTest, MissingKeysAnswerDefaultsQuietlyAndCreateNoFile) {
    LogCapture log;
    EXPECT_EQ(StoredSettings::GetInt("ResolutionIndex", -1), -1);
    EXPECT_EQ(StoredSettings::GetFloat("AUDIO_BACKGROUND_VOLUM_KEY", 1.0f), 1.0f);
    EXPECT_EQ(StoredSettings::GetString("PlayerGUID", "fresh"), "fresh");
    EXPECT_FALSE(StoredSettings::HasKey("PlayerGUID"));
    // No line of any level may appear: a file that does not exist yet is a normal state, unlike a
    // damaged one.
    EXPECT_EQ(log.Lines().size(), 0u);
    EXPECT_FALSE(fs::exists(File()));
}

TEST_F(StoredSettingsTest, ExtremeValuesRoundTrip) {
    const float big = std::numeric_limits<float>::max();
    // The smallest positive float. Like one third, it comes back changed if the writer rounds to
    // too few digits.
    const float tiny = std::numeric_limits<float>::denorm_min();
    const float third = 1.0f / 3.0f;
    StoredSettings::SetInt("min", INT_MIN);
    StoredSettings::SetInt("max", INT_MAX);
    StoredSettings::SetFloat("big", big);
    StoredSettings::SetFloat("tiny", tiny);
    StoredSettings::SetFloat("third", third);
    StoredSettings::SetFloat("negzero", -0.0f);
    // JSON has no number for infinity or NaN, so these two need a form of their own in the file to
    // come back.
    StoredSettings::SetFloat("inf", INFINITY);
    StoredSettings::SetFloat("nan", NAN);
    StoredSettings::SetString("text", "quote\" back\\slash\nnew line \xe4\xb8\xad\xe6\x96\x87");
    StoredSettings::SetString("key with \"quotes\" and \xc3\xa9", "");
    Restart();
    EXPECT_EQ(StoredSettings::GetInt("min"), INT_MIN);
    EXPECT_EQ(StoredSettings::GetInt("max"), INT_MAX);
    EXPECT_EQ(StoredSettings::GetFloat("big"), big);
    EXPECT_EQ(StoredSettings::GetFloat("tiny"), tiny);
    EXPECT_EQ(StoredSettings::GetFloat("third"), third);
    // -0.0f compares equal to 0.0f, so the sign bit has to be tested. The default of 1.0 has that
    // bit clear, which makes a missing entry fail.
    EXPECT_TRUE(std::signbit(StoredSettings::GetFloat("negzero", 1.0f)));
    EXPECT_EQ(StoredSettings::GetFloat("inf"), INFINITY);
    EXPECT_TRUE(std::isnan(StoredSettings::GetFloat("nan")));
    EXPECT_EQ(StoredSettings::GetString("text"), "quote\" back\\slash\nnew line \xe4\xb8\xad\xe6\x96\x87");
    EXPECT_TRUE(StoredSettings::HasKey("key with \"quotes\" and \xc3\xa9"));
}

TEST_F(StoredSettingsTest, SettingAnotherKindReplacesAndDeletesAreWritten) {
    StoredSettings::SetInt("k", 5);
    StoredSettings::SetString("k", "five");
    StoredSettings::SetInt("other", 1);
    StoredSettings::SetInt("third", 3);
    EXPECT_TRUE(StoredSettings::DeleteKey("other"));
    // Deleting an unknown key succeeds, since the wanted state already holds.
    EXPECT_TRUE(StoredSettings::DeleteKey("never there"));
    Restart();
    EXPECT_EQ(StoredSettings::GetString("k"), "five");
    // A key holds one kind at a time, so the earlier int 5 must not linger behind the string.
    EXPECT_EQ(StoredSettings::GetInt("k", 9), 9);
    EXPECT_FALSE(StoredSettings::HasKey("other"));
    EXPECT_TRUE(StoredSettings::HasKey("third"));
    EXPECT_TRUE(StoredSettings::DeleteAll());
    Restart();
    EXPECT_FALSE(StoredSettings::HasKey("k"));
    EXPECT_FALSE(StoredSettings::HasKey("third"));
}

TEST_F(StoredSettingsTest, ReloadReadsChangesMadeOnDisk) {
    StoredSettings::SetInt("a", 1);
    // Changes the file without going through the store, which keeps answering from its cache until
    // Reload.
    testsupport::WriteFile(File(), R"({"version": 1, "values": {"a": {"int": 7}}})");
    EXPECT_EQ(StoredSettings::GetInt("a"), 1);  // cached
    StoredSettings::Reload();
    EXPECT_EQ(StoredSettings::GetInt("a"), 7);
}

TEST_F(StoredSettingsTest, FollowsTheUserFolderWhenItMoves) {
    StoredSettings::SetString("PlayerName", "first");
    testsupport::TempDir other;
    UserFolders::SetUserDir(other.Path());
    // Nothing was reset here: the store has to notice by itself that the folder changed, and must
    // not answer from the old folder's values.
    EXPECT_FALSE(StoredSettings::HasKey("PlayerName"));
    StoredSettings::SetString("PlayerName", "second");
    EXPECT_TRUE(fs::exists(other / "config" / "settings.json"));
    UserFolders::SetUserDir(dir.Path());
    // Moving back finds the first folder's value, so the write of "second" must have gone to the
    // other folder alone.
    EXPECT_EQ(StoredSettings::GetString("PlayerName"), "first");
}

TEST_F(StoredSettingsTest, InvalidUtf8IsRefusedAndTheFileStaysReadable) {
    LogCapture log;
    // The byte ff cannot occur anywhere in UTF-8.
    EXPECT_FALSE(StoredSettings::SetString("name", "bad \xff byte"));
    // The byte c3 opens a two-byte sequence, but a space follows it, so keys are checked as well
    // as values.
    EXPECT_FALSE(StoredSettings::SetInt("bad \xc3 key", 1));
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
    EXPECT_FALSE(StoredSettings::HasKey("name"));
    EXPECT_TRUE(StoredSettings::SetString("name", "good"));
    Restart();
    EXPECT_EQ(StoredSettings::GetString("name"), "good");
}

// Damaged files: each gives exactly one warning naming the file, every getter answers its
// default, the file is not touched by reads, and the first change keeps it as settings.json.bad.
TEST_F(StoredSettingsTest, DamagedFileGivesOneWarningDefaultsAndIsKeptAsideOnFirstWrite) {
    const std::string whole =
        R"({"version": 1, "values": {"PlayerName": {"string": "Ann"}, "_Quality_Num": {"int": 2}}})";
    struct Case {
        const char* name;
        std::string text;
    };
    // The first three texts do not parse at all. The last three are valid JSON without an object
    // under "values", so there the damage lies in the shape.
    const Case cases[] = {
        {"cut in half", whole.substr(0, whole.size() / 2)},
        {"not JSON", "this is not json"},
        {"empty", ""},
        {"an array", R"([{"PlayerName": "Ann"}])"},
        {"no values", R"({"version": 1, "PlayerName": {"string": "Ann"}})"},
        {"values not an object", R"({"version": 1, "values": [1, 2]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // Removes the copy kept in the previous round, so the check further down can only see one
        // made in this round.
        fs::remove(File().string() + ".bad");
        testsupport::WriteFile(File(), c.text);
        LogCapture log;
        // The first getter loads the file and causes the warning; the calls after it must not
        // repeat it.
        EXPECT_EQ(StoredSettings::GetString("PlayerName", "nobody"), "nobody");
        EXPECT_EQ(StoredSettings::GetInt("_Quality_Num", 1), 1);
        EXPECT_FALSE(StoredSettings::HasKey("PlayerName"));
        EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
        // With both counts at 1, the single warning is also the one that names the file.
        EXPECT_EQ(log.Count(LogLevel::Warning, File().string()), 1u);
        EXPECT_EQ(testsupport::ReadFile(File()), c.text);  // reading never overwrites it

        // The damaged text is moved aside before a new settings file takes its place, so nothing
        // the user had is lost.
        EXPECT_TRUE(StoredSettings::SetInt("ResolutionIndex", 3));
        EXPECT_EQ(testsupport::ReadFile(File().string() + ".bad"), c.text);
        Restart();
        EXPECT_EQ(StoredSettings::GetInt("ResolutionIndex"), 3);
        EXPECT_EQ(log.Count(LogLevel::Warning), 1u);  // the new file reads cleanly
    }
}

TEST_F(StoredSettingsTest, EntriesOfTheWrongShapeReadAsDefaultsAndTheRestIsKept) {
    testsupport::WriteFile(File(), R"({"version": 1, "values": {
        "good": {"int": 4},
        "fraction as int": {"int": 2.5},
        "too big": {"int": 3000000000},
        "text as float": {"float": "loud"},
        "two kinds": {"int": 1, "float": 1.0},
        "unknown kind": {"bool": true},
        "bare": 5
    }})");
    LogCapture log;
    EXPECT_EQ(StoredSettings::GetInt("good"), 4);
    // 3000000000 is above INT_MAX, 2147483647, so the entry is refused and not wrapped or clamped.
    // The 2.5 below is likewise not cut to 2.
    EXPECT_EQ(StoredSettings::GetInt("too big", -1), -1);
    EXPECT_EQ(StoredSettings::GetInt("fraction as int", -1), -1);
    EXPECT_EQ(StoredSettings::GetFloat("text as float", 0.5f), 0.5f);
    EXPECT_FALSE(StoredSettings::HasKey("bare"));
    // Several entries are malformed, yet they share one warning.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_EQ(log.Count(LogLevel::Warning, File().string()), 1u);
}

TEST_F(StoredSettingsTest, AFolderInPlaceOfTheFileReadsAsDefaultsAndIsMovedAsideOnWrite) {
    fs::create_directories(File());
    testsupport::WriteFile(File() / "inside", "keep");
    LogCapture log;
    EXPECT_EQ(StoredSettings::GetInt("_Quality_Num", 1), 1);
    EXPECT_GE(log.Count(LogLevel::Warning, File().string()), 1u);
    EXPECT_TRUE(StoredSettings::SetInt("_Quality_Num", 2));
    // The folder is moved as a whole, with its contents.
    EXPECT_EQ(testsupport::ReadFile(fs::path(File().string() + ".bad") / "inside"), "keep");
    Restart();
    EXPECT_EQ(StoredSettings::GetInt("_Quality_Num", 1), 2);
}

TEST_F(StoredSettingsTest, WhenTheDamagedFileCannotBeKeptItIsNotOverwritten) {
    testsupport::WriteFile(File(), "{ damaged");
    // A non-empty folder where the copy should go: the rename fails, even for root.
    fs::create_directories(File().string() + ".bad");
    // The file inside matters, because an empty folder could simply be removed to make room.
    testsupport::WriteFile(fs::path(File().string() + ".bad") / "x", "x");
    LogCapture log;
    // False means the value did not reach the disk. Writing anyway would destroy the one copy of
    // the damaged text.
    EXPECT_FALSE(StoredSettings::SetInt("_Quality_Num", 0));
    EXPECT_EQ(testsupport::ReadFile(File()), "{ damaged");
    EXPECT_EQ(StoredSettings::GetInt("_Quality_Num", 1), 0);  // still holds for this run

    fs::remove_all(File().string() + ".bad");
    EXPECT_TRUE(StoredSettings::Save());  // the unsaved change is written once it can be
    Restart();
    EXPECT_EQ(StoredSettings::GetInt("_Quality_Num", 1), 0);
}

TEST_F(StoredSettingsTest, AFailedWriteAnswersFalseAndIsRetried) {
    StoredSettings::SetInt("kept", 1);
    // The config folder replaced by a file: no temporary file can be made beside the target.
    fs::remove_all(dir / "config");
    testsupport::WriteFile(dir / "config", "not a folder");
    LogCapture log;
    EXPECT_FALSE(StoredSettings::SetInt("new", 2));
    EXPECT_GE(log.Count(LogLevel::Warning), 1u);
    EXPECT_EQ(StoredSettings::GetInt("new"), 2);
    // The change is still pending, so Save tries again and fails on the same obstacle.
    EXPECT_FALSE(StoredSettings::Save());

    fs::remove(dir / "config");
    fs::create_directories(dir / "config");
    EXPECT_TRUE(StoredSettings::Save());
    Restart();
    // The file that held this value was deleted with the folder. It can come back because Save
    // writes the full cached set and not just the latest change.
    EXPECT_EQ(StoredSettings::GetInt("kept"), 1);
    EXPECT_EQ(StoredSettings::GetInt("new"), 2);
}

}  // namespace
}  // namespace engine
