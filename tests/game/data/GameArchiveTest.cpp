// The save archive: chapter and stage states over a small table, story choices, article pieces,
// the file format, loading every kind of file, and saves that fail or overlap.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <limits>
#include <random>
#include <thread>

#include <unistd.h>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/UserFolders.h"
#include "game/data/ArchiveFile.h"
#include "game/data/GameArchive.h"
#include "game/data/GameConfig.h"
#include "tests/game/data/DataFixture.h"

using namespace game;
namespace fs = std::filesystem;
using State = ArchiveState;
using StateMap = std::map<int, ArchiveState>;

namespace {

class GameArchiveTest : public datatest::DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        // Chapter 1: stages 101-103. Chapter 2 needs chapter 1. Chapter 3 needs chapter 1 and the
        // story choice door = 2. Chapter 4 has no stages.
        GameConfig& c = GameConfig::inst();
        AddChapter(1, 0);
        AddChapter(2, 1);
        AddChapter(3, 1, "door", 2);
        AddChapter(4, 0);
        for (int id : {103, 101, 102}) AddStage(id, 1);
        for (int id : {201, 202}) AddStage(id, 2);
        AddStage(301, 3);
        c.stories.push_back(StoryConfig{});
        c.stories.back().name = "door";
        AddArticle(7, 4);
        AddArticle(8, 64);
        AddArticle(9, 0);
        c.Link();
    }
    static void AddChapter(int id, int dependId, std::string story = {}, int value = 0) {
        ChapterConfig ch;
        ch.id = id;
        ch.dependId = dependId;
        ch.dependStory = std::move(story);
        ch.storyValue = value;
        GameConfig::inst().chapters[id] = ch;
    }
    static void AddStage(int id, int chapter) {
        StageConfig s;
        s.id = id;
        s.chapter = chapter;
        GameConfig::inst().stages[id] = s;
    }
    static void AddArticle(int id, int count) {
        ArticleConfig a;
        a.id = id;
        a.count = count;
        GameConfig::inst().articles[id] = a;
    }
    static void PassAll(std::initializer_list<int> ids) {
        for (int id : ids) GameArchive::inst().StagePassed(id, false);
    }
    bool Saved() {
        auto done = GameArchive::inst().Save();
        return Await(done) && done->Value();
    }
    bool Loaded() {
        auto done = GameArchive::inst().LoadAsync();
        EXPECT_TRUE(Await(done));
        return done->Value();
    }
    fs::path file() const { return GameArchive::FilePath(); }
};

TEST_F(GameArchiveTest, ChapterStatesFollowDependenciesStoryChoicesAndRecordedStages) {
    GameArchive& a = GameArchive::inst();
    EXPECT_EQ(a.AllChapterState(),
              (StateMap{{1, State::Current}, {2, State::Hide}, {3, State::Hide}, {4, State::Passed}}));

    // Two of the three stages of chapter 1: what depends on it stays hidden.
    PassAll({101, 102});
    EXPECT_EQ(a.AllChapterState().at(2), State::Hide);

    // Any entry counts as recorded for a chapter, even a false one; it is still not passed.
    a.stageArchive[103] = false;
    EXPECT_EQ(a.AllChapterState(),
              (StateMap{{1, State::Passed}, {2, State::Current}, {3, State::Gray}, {4, State::Passed}}));
    EXPECT_FALSE(a.IsStagePassed(103));

    a.ChoiceStory("door", 1, false);
    EXPECT_EQ(a.AllChapterState().at(3), State::Gray);
    a.ChoiceStory("door", 2, false);
    EXPECT_EQ(a.AllChapterState().at(3), State::Current);
    PassAll({301});
    EXPECT_EQ(a.AllChapterState().at(3), State::Passed);
}

TEST_F(GameArchiveTest, StageStatesListAChapterUpToItsFirstStageNotPassed) {
    GameArchive& a = GameArchive::inst();
    EXPECT_EQ(a.AllStageState(1), (StateMap{{101, State::Current}}));
    PassAll({101});
    EXPECT_EQ(a.AllStageState(1), (StateMap{{101, State::Passed}, {102, State::Current}}));
    PassAll({103});  // passed out of order: the walk still stops at 102
    EXPECT_EQ(a.AllStageState(1), (StateMap{{101, State::Passed}, {102, State::Current}}));
    EXPECT_EQ(a.AllStageState(4), StateMap{});
    EXPECT_EQ(a.AllStageState(99), std::nullopt);
}

TEST_F(GameArchiveTest, CurrentChapterAndStageFollowTheRecord) {
    GameArchive& a = GameArchive::inst();
    EXPECT_EQ(a.currentChapter()->id, 1);
    EXPECT_EQ(a.currentStage()->id, 101);
    EXPECT_FALSE(a.allChapterPassed());

    PassAll({101, 102, 103});
    EXPECT_EQ(a.currentChapter()->id, 2);  // chapter 3 is gray, 4 is passed
    EXPECT_EQ(a.currentStage()->id, 201);

    a.ChoiceStory("door", 2, false);
    PassAll({201, 202, 301});
    EXPECT_TRUE(a.allChapterPassed());
    EXPECT_EQ(a.currentChapter()->id, 4);  // the last passed chapter, which has no stages:
    EXPECT_EQ(a.currentStage()->id, 101);  // the lowest stage of the whole table

    GameConfig::inst().chapters.erase(4);
    EXPECT_EQ(a.currentChapter()->id, 3);
    EXPECT_EQ(a.currentStage()->id, 301);  // all passed: the chapter's last stage

    GameConfig::inst().chapters.clear();
    EXPECT_EQ(a.currentChapter(), nullptr);
    EXPECT_TRUE(a.allChapterPassed());
}

TEST_F(GameArchiveTest, StoryChoicesRecordOnlyListedNamesAndRealChanges) {
    GameArchive& a = GameArchive::inst();
    a.ChoiceStory("door", 0, true);  // 0 for a choice never made: nothing recorded, nothing saved
    EXPECT_TRUE(a.storyArchive.empty());
    a.ChoiceStory("window", 3, false);  // not in the story table
    EXPECT_TRUE(a.storyArchive.empty());
    a.ChoiceStory("door", 1, false);
    a.ChoiceStory("door", 0, false);
    EXPECT_EQ(a.storyArchive, (std::unordered_map<std::string, int>{{"door", 0}}));

    EXPECT_TRUE(a.StagePassed(101, false));
    EXPECT_FALSE(a.StagePassed(101, false));
    a.stageArchive[102] = false;
    EXPECT_TRUE(a.StagePassed(102, false));
}

TEST_F(GameArchiveTest, ArticlePiecesSetBitsModulo64AndCompleteAnArticle) {
    GameArchive& a = GameArchive::inst();
    EXPECT_FALSE(a.ObtainDebrisOfArticle(7, 3, false));
    EXPECT_EQ(a.articleArchive.at(7), 0b1000u);
    EXPECT_FALSE(a.IsFullyDebrisOfArticle(7));
    EXPECT_TRUE(a.ObtainDebrisOfArticle(7, std::vector<int>{0, 1, 2}, false));
    EXPECT_TRUE(a.IsFullyDebrisOfArticle(7));

    a.Reset();
    a.ObtainDebrisOfArticle(7, 67, false);  // piece 67 is piece 3
    EXPECT_EQ(a.articleArchive.at(7), 0b1000u);
    a.ObtainDebrisOfArticle(7, -1, false);  // and -1 is piece 63
    EXPECT_EQ(a.articleArchive.at(7), 0b1000u | (std::uint64_t{1} << 63));

    // Counts of 64 and 0 both need all 64 pieces.
    std::vector<int> pieces;
    for (int i = 0; i < 63; ++i) pieces.push_back(i);
    for (int id : {8, 9}) {
        EXPECT_FALSE(a.ObtainDebrisOfArticle(id, pieces, false));
        EXPECT_TRUE(a.ObtainDebrisOfArticle(id, 63, false));
        EXPECT_EQ(a.articleArchive.at(id), std::numeric_limits<std::uint64_t>::max());
    }

    // An article missing from the configuration keeps its pieces but is never complete.
    EXPECT_FALSE(a.ObtainDebrisOfArticle(50, 0, false));
    EXPECT_EQ(a.articleArchive.at(50), 1u);
    EXPECT_FALSE(a.IsFullyDebrisOfArticle(50));
    a.Reset();
    EXPECT_FALSE(a.IsFullyDebrisOfArticle(7));  // no mask at all
    a.ObtainDebrisOfArticle(7, std::vector<int>{}, false);
    EXPECT_EQ(a.articleArchive.at(7), 0u);
}

TEST_F(GameArchiveTest, SavesTheFileFormatAndReadsItBack) {
    GameArchive& a = GameArchive::inst();
    a.ChoiceStory("door", 2, false);
    a.StagePassed(102, false);
    a.StagePassed(101, false);
    a.articleArchive[7] = std::numeric_limits<std::uint64_t>::max();
    a.articleArchive[3] = 5;
    ASSERT_TRUE(Saved());
    EXPECT_EQ(testsupport::ReadFile(file()),
              R"({"story":[{"name":"door","value":2}],)"
              R"("stage":[{"name":101,"value":true},{"name":102,"value":true}],)"
              R"("article":[{"name":3,"value":5},{"name":7,"value":18446744073709551615}]})");

    a.Reset();
    a.stageArchive[500] = true;  // loading adds to what is there
    ASSERT_TRUE(Loaded());
    EXPECT_EQ(a.storyArchive.at("door"), 2);
    EXPECT_EQ(a.stageArchive.size(), 3u);
    EXPECT_EQ(a.articleArchive.at(7), std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(a.articleArchive.at(3), 5u);
}

TEST_F(GameArchiveTest, LoadsEveryKindOfFileAsFarAsItCan) {
    struct Case {
        const char* name;
        const char* text;  // nullptr: no file at all
        bool result;
        std::size_t stages, articles, stories, warnings;
    };
    const Case cases[] = {
        {"missing", nullptr, false, 0, 0, 0, 0},
        {"empty array", "[]", true, 1, 0, 0, 0},
        {"not an object", "42", true, 1, 0, 0, 0},
        {"empty object", "{}", true, 1, 0, 0, 0},
        {"members not arrays", R"({"stage": {"name": 1}, "story": 5})", true, 1, 0, 0, 0},
        {"malformed elements",
         R"({"stage": [{"name": "101", "value": true}, {"name": 102, "value": true}, {"name": 103, "value": 1},
                       {"value": true}, [104, true], {"name": 105, "value": false}],
             "article": [{"name": 1, "value": 5}, {"name": 2, "value": -1}, {"name": 3, "value": 1.5},
                         {"name": 4, "value": 18446744073709551615}],
             "story": [{"name": 7, "value": 1}, {"name": "door", "value": true}, {"name": "gate", "value": 3}]})",
         true, 3, 2, 1, 8},
        {"not JSON", R"({"stage": [{"name": 101, "value": tr)", false, 0, 0, 0, 1},
        {"empty file", "", false, 0, 0, 0, 1},
        {"a number beyond a double", R"({"stage": [{"name": 1e999, "value": true}]})", false, 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        fs::remove(file(), ec);
        if (c.text) testsupport::WriteFile(file(), c.text);
        GameArchive& a = GameArchive::inst();
        a.Reset();
        a.stageArchive[900] = true;  // kept unless the load fails
        engine::LogCapture log;
        EXPECT_EQ(Loaded(), c.result);
        EXPECT_EQ(a.stageArchive.size(), c.stages);
        EXPECT_EQ(a.articleArchive.size(), c.articles);
        EXPECT_EQ(a.storyArchive.size(), c.stories);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "skipping") +
                      log.Count(engine::LogLevel::Warning, "not JSON"),
                  c.warnings);
    }
    // What the malformed file did load.
    testsupport::WriteFile(file(), cases[5].text);
    GameArchive::inst().Reset();
    ASSERT_TRUE(Loaded());
    GameArchive& a = GameArchive::inst();
    EXPECT_TRUE(a.IsStagePassed(102));
    EXPECT_EQ(a.stageArchive.at(105), false);
    EXPECT_EQ(a.articleArchive.at(1), 5u);
    EXPECT_EQ(a.articleArchive.at(4), std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(a.storyArchive.at("gate"), 3);
}

TEST_F(GameArchiveTest, ADamagedFileIsKeptBesideItBeforeAnySaveReplacesIt) {
    const std::string damaged = R"({"stage": [{"name": 101, "value": tr)";
    testsupport::WriteFile(file(), damaged);
    EXPECT_FALSE(Loaded());
    fs::path bad = file();
    bad += ".bad";
    EXPECT_EQ(testsupport::ReadFile(bad), damaged);

    GameArchive::inst().StagePassed(101, false);
    ASSERT_TRUE(Saved());
    EXPECT_EQ(testsupport::ReadFile(bad), damaged);

    // Damaged again, differently: the older copy stays and the new one gets the next name.
    testsupport::WriteFile(file(), "garbage");
    EXPECT_FALSE(Loaded());
    EXPECT_EQ(testsupport::ReadFile(bad), damaged);
    fs::path bad1 = file();
    bad1 += ".bad.1";
    EXPECT_EQ(testsupport::ReadFile(bad1), "garbage");
    // The same damage a second time is not copied again.
    EXPECT_FALSE(Loaded());
    EXPECT_FALSE(fs::exists(file().string() + ".bad.2"));
}

TEST_F(GameArchiveTest, AFailedRenameLeavesTheOldFileWholeAndTheSaveAnswersFalse) {
    GameArchive& a = GameArchive::inst();
    a.StagePassed(101, false);
    ASSERT_TRUE(Saved());
    const std::string old = testsupport::ReadFile(file());

    // The seam puts the new text in a temporary file beside the archive, as a real write does,
    // and then the rename that would replace the archive fails.
    bool called = false;
    a.SetFileWriter([&](const fs::path& path, std::string_view text) {
        called = true;
        fs::path temp = path;
        temp += ".tmp";
        testsupport::WriteFile(temp, std::string(text));
        fs::remove(temp);
        return false;
    });
    a.StagePassed(102, false);
    engine::LogCapture log;
    EXPECT_FALSE(Saved());
    EXPECT_TRUE(called);
    EXPECT_EQ(testsupport::ReadFile(file()), old);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Save archive failed"), 1u);
    EXPECT_TRUE(a.IsStagePassed(102));  // memory is unchanged; the next save writes it

    a.SetFileWriter(
        [](const fs::path& path, std::string_view text) { return engine::WriteFileAtomically(path, text); });
    ASSERT_TRUE(Saved());
    GameArchive::inst().Reset();
    ASSERT_TRUE(Loaded());
    EXPECT_TRUE(a.IsStagePassed(102));
}

TEST_F(GameArchiveTest, ARealRenameOverAFolderFailsAndLeavesNothingBehind) {
    // A folder in the archive's place makes the real rename fail (even for root).
    fs::create_directories(file());
    testsupport::WriteFile(file() / "keep", "kept");
    GameArchive::inst().StagePassed(101, false);
    EXPECT_FALSE(Saved());
    EXPECT_EQ(testsupport::ReadFile(file() / "keep"), "kept");
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(file().parent_path()))
        names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"Archive.json"});
    EXPECT_FALSE(Loaded());  // a folder is no archive
}

TEST_F(GameArchiveTest, OverlappingSavesEndWithTheMostRecentlyStartedOne) {
    GameArchive& a = GameArchive::inst();
    // Writes take a random while, so the workers finish out of order.
    a.SetFileWriter([](const fs::path& path, std::string_view text) {
        thread_local std::mt19937 random(std::random_device{}());
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 2000));
        return engine::WriteFileAtomically(path, text);
    });
    std::vector<WaitValuePtr<bool>> saves;
    for (int i = 1; i <= 40; ++i) {
        a.stageArchive[i] = true;
        saves.push_back(a.Save());
    }
    for (auto& s : saves) {
        ASSERT_TRUE(Await(s));
        EXPECT_TRUE(s->Value());
    }
    auto root = nlohmann::json::parse(testsupport::ReadFile(file()));
    EXPECT_EQ(root["stage"].size(), 40u);
}

}  // namespace

namespace {

fs::path ExitFolder(pid_t testProcess) {
    return fs::temp_directory_path() / ("rollwork-archive-exit-" + std::to_string(testProcess));
}

// Runs in a child process: queues many slow saves and exits at once, while most still wait for a
// worker thread.
void SaveManyAndExit() {
    engine::UserFolders::SetUserDir(ExitFolder(::getppid()));
    GameArchive& a = GameArchive::inst();
    a.SetFileWriter([](const fs::path& path, std::string_view text) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return engine::WriteFileAtomically(path, text);
    });
    for (int i = 1; i <= 200; ++i) {
        a.stageArchive[i] = true;
        a.Save();
    }
    std::exit(0);
}

TEST(GameArchiveExit, TheNewestSaveIsWrittenEvenWhenTheProgramExitsBeforeAWorkerTakesIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: the test runner's pool is untouched
    fs::path folder = ExitFolder(::getpid());
    fs::remove_all(folder);
    EXPECT_EXIT(SaveManyAndExit(), testing::ExitedWithCode(0), "");
    std::string text = testsupport::ReadFile(folder / "data" / "Archive.json");
    fs::remove_all(folder);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(nlohmann::json::parse(text)["stage"].size(), 200u);
}

}  // namespace
