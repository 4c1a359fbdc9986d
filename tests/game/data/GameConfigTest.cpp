// Configuration tables: parsing, keying, the fixed load order, the linking step and the log texts.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "game/data/ConfigParsing.h"
#include "game/data/GameConfig.h"
#include "game/data/LanguageManager.h"
#include "tests/game/data/DataFixture.h"

using namespace game;
using datatest::MemorySource;

namespace {

// The fixture's reset between tests matters here: once a GameConfig has begun loading, another
// LoadAsync requests nothing, so each test has to start from one that is not yet loaded.
class GameConfigTest : public datatest::DataTest {};

// Reads the ids in the order the chapter stores them and does not sort, so comparing the result
// also checks the order that linking produced.
std::vector<int> StageIds(const ChapterConfig& chapter) {
    std::vector<int> ids;
    for (const StageConfig* s : chapter.subStages__) ids.push_back(s->id);
    return ids;
}

// Parsing takes a text and returns records or throws, so these tests need neither the fixture nor
// a running routine.
TEST(ConfigParsing, RecordsTakeMembersOfTheSameNameAndKeepDefaultsForAbsentOnes) {
    auto stages = ConfigParsing::ParseStages(R"([
        {"id": 101, "chapter": 1, "scene": "Stage_1_1", "title": 13000, "countdown": true,
         "perRemoveScore": 0.75, "talkID": 3, "unknownMember": [1, 2]},
        {"id": 102, "scene": null}
    ])");
    // Stops the test on a wrong size, because the lines below index both elements.
    ASSERT_EQ(stages.size(), 2u);
    EXPECT_EQ(stages[0].scene, "Stage_1_1");
    EXPECT_TRUE(stages[0].countdown);
    EXPECT_FLOAT_EQ(stages[0].perRemoveScore, 0.75f);
    EXPECT_EQ(stages[0].talkID, 3);
    EXPECT_FALSE(stages[0].skipSettle);
    EXPECT_EQ(stages[1].chapter, 0);
    // The record gives scene as null, which counts like an absent member and leaves the default
    // instead of throwing.
    EXPECT_EQ(stages[1].scene, "");
    EXPECT_EQ(stages[1].perfectTime, 0);

    auto articles = ConfigParsing::ParseArticles(R"([{"id": 7, "count": 4, "style": 2, "name": "Key"}])");
    EXPECT_EQ(articles[0].style, ArticleStyle::Skin);
    // A count of 4 needs pieces 0 to 3, so the mask is the four lowest bits: binary 1111, or 0xF.
    EXPECT_EQ(articles[0].FullMask(), 0xFull);

    // Member names are case-sensitive: "Id" is no field.
    auto chapters = ConfigParsing::ParseChapters(R"([{"Id": 5, "dependStory": "door", "storyValue": 2}])");
    EXPECT_EQ(chapters[0].id, 0);
    EXPECT_EQ(chapters[0].dependStory, "door");
}

TEST(ConfigParsing, TextsThatAreNoArrayOfRecordsThrowWithWhatIsWrong) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Each message is looked up as a part of the exception text. Paths start with the zero-based
    // element index, so /1/title is the title of the second record. Numbers are neither rounded
    // nor wrapped: 2.5 is refused, and so is 3000000000, which is above the 32-bit maximum of
    // 2147483647.
    for (const Case& c : {Case{"[{\"id\": 1", "parse error"}, Case{"{\"id\": 1}", "expected a JSON array"},
                          Case{"[{\"id\": 1}, 5]", "Config/Chapter: /1: expected a ChapterConfig object"},
                          Case{"[{\"id\": \"5\"}]", "Config/Chapter: /0/id: expected int"},
                          Case{"[{\"id\": 1, \"title\": 2.5}]", "/0/title: expected int"},
                          Case{"[{\"id\": 1}, {\"title\": 3000000000}]", "/1/title: expected int"},
                          Case{"[{\"id\": 1, \"dependStory\": 4}]", "/0/dependStory: expected string"}}) {
        try {
            ConfigParsing::ParseChapters(c.text);
            // Reached only when nothing was thrown; without it, a text that parsed by mistake
            // would pass unnoticed.
            ADD_FAILURE() << c.text << " parsed";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.text << ": " << e.what();
        }
    }
}

TEST(ConfigParsing, TalksAnswerDefaultsForLinesBeyondTheirLists) {
    auto talks = ConfigParsing::ParseTalks(
        R"([{"ID": 4, "TalkerType": [3, 2], "WaitTime": [2], "TalkList": [1, 2, 3]}])");
    const TalkConfig& t = talks[0];
    // The three entries of TalkList set the count, although there are only two talker types and
    // one wait time. Index 2 is therefore a valid line past the first list, and index 1 already
    // lies past the second.
    EXPECT_EQ(t.LineCount(), 3u);
    EXPECT_EQ(t.TalkerTypeOf(1), 2);
    EXPECT_EQ(t.TalkerTypeOf(2), 1);  // beyond the list: the usual box
    EXPECT_EQ(t.WaitTimeOf(0), 2);
    EXPECT_EQ(t.WaitTimeOf(1), 0);  // beyond the list: wait for the player
    EXPECT_TRUE(t.IsAside());
}

TEST_F(GameConfigTest, LoadsEveryTableKeyedLinkedAndInAscendingOrder) {
    GameConfig& config = GameConfig::inst();
    std::vector<std::string> requested;
    // The second argument runs on each request before the name is looked up, so it records the
    // names in the order the loader asks for them.
    config.SetTextSource(MemorySource(
        {
            {"Chapter", R"([{"id": 5, "title": 1}, {"id": 2, "dependId": 7}, {"id": 5, "title": 2},
                           {"id": 3, "dependId": 2}, {"id": 4, "dependId": 0}])"},
            {"Stage", R"([{"id": 203, "chapter": 2}, {"id": 201, "chapter": 2}, {"id": 990, "chapter": 99},
                         {"id": 202, "chapter": 2}, {"id": 301, "chapter": 3}])"},
            {"Article", R"([{"id": 1, "count": 3}])"},
            {"Talk", R"([{"ID": 9, "TalkList": [100]}])"},
            {"Story", R"([{"name": "door", "value": 1}, {"name": "door", "value": 2}])"},
            {"Language", R"([{"ID": 100, "English": "Hello"}])"},
        },
        [&](const std::string& name) { requested.push_back(name); }));
    ASSERT_TRUE(RunRoutine(config.LoadAsync()));

    // Comparing the whole list checks the order and also that no table is requested twice.
    EXPECT_EQ(requested,
              (std::vector<std::string>{"Chapter", "Stage", "Article", "Talk", "Story", "Language"}));
    // The later record with the same key wins.
    ASSERT_EQ(config.chapters.size(), 4u);
    // Five records share four keys, since id 5 comes twice; title 2 comes from the second of them.
    EXPECT_EQ(config.chapters.at(5).title, 2);
    // Stages listed out of order still come in ascending id within their chapter.
    EXPECT_EQ(StageIds(config.chapters.at(2)), (std::vector<int>{201, 202, 203}));
    // Compares addresses, not ids: the link has to point at the element inside the chapters table,
    // not at a copy.
    EXPECT_EQ(config.stages.at(202).parentChapter__, &config.chapters.at(2));
    // A stage of a chapter that does not exist stays in its table, in no chapter.
    ASSERT_NE(config.FindStage(990), nullptr);
    // Checked from both sides: the stage has no parent, and no chapter lists it.
    EXPECT_EQ(config.stages.at(990).parentChapter__, nullptr);
    for (const auto& [id, chapter] : config.chapters)
        for (const StageConfig* s : chapter.subStages__) EXPECT_NE(s->id, 990);
    // Dependencies: 3 -> 2; 7 names no chapter; 0 means none.
    EXPECT_EQ(config.chapters.at(3).dependChapter__, &config.chapters.at(2));
    EXPECT_EQ(config.chapters.at(2).dependChapter__, nullptr);
    EXPECT_EQ(config.chapters.at(4).dependChapter__, nullptr);
    EXPECT_TRUE(config.chapters.at(5).subStages__.empty());
    // A list keeps duplicates in file order.
    ASSERT_EQ(config.stories.size(), 2u);
    EXPECT_EQ(config.stories[1].value, 2);
    EXPECT_EQ(config.FindTalk(9)->TalkList, std::vector<int>{100});
    EXPECT_EQ(LanguageManager::inst().GetText(100), "Hello");
    EXPECT_EQ(config.FindArticle(2), nullptr);
}

TEST_F(GameConfigTest, ASecondLoadEndsAtOnceEvenWhileTheFirstIsLoading) {
    GameConfig& config = GameConfig::inst();
    int requests = 0;
    // The test keeps a share of this value and the loader gets the same one, so the first load
    // stays stuck on its first table until SetValue is called.
    auto chapterText = std::make_shared<WaitValue<std::string>>();  // filled when the test says
    config.SetTextSource([&](const std::string& name) {
        ++requests;
        if (name == "Chapter") return chapterText;
        // The other five tables fail at once, so after the chapters nothing holds the load up.
        auto missing = std::make_shared<WaitValue<std::string>>();
        missing->SetError("no file");
        return missing;
    });
    engine::RoutineHandle first = engine::StartRoutine(Host(), config.LoadAsync());
    ASSERT_TRUE(first.IsRunning());
    // True while the chapters are still pending: it tells that a load has begun, not that the
    // tables are filled.
    EXPECT_TRUE(config.loaded());
    engine::RoutineHandle second = engine::StartRoutine(Host(), config.LoadAsync());
    // No frame has run since StartRoutine, so the second routine ended inside that call.
    EXPECT_FALSE(second.IsRunning());
    EXPECT_EQ(requests, 1);

    chapterText->SetValue(R"([{"id": 1}])");
    // Setting the text does not resume the routine by itself; frames have to run until it has
    // taken the text and finished the remaining tables.
    ASSERT_TRUE(RunUntil([&] { return !first.IsRunning(); }));
    EXPECT_EQ(config.chapters.size(), 1u);
    // One request for the chapters and five for the missing tables; the second load added none.
    EXPECT_EQ(requests, 6);

    EXPECT_TRUE(RunRoutine(config.LoadAsync()));
    EXPECT_EQ(requests, 6);
}

TEST_F(GameConfigTest, ABadOrMissingFileLeavesItsTableEmptyLogsAndLoadingGoesOn) {
    GameConfig& config = GameConfig::inst();
    config.SetTextSource(MemorySource({
        {"Chapter", R"([{"id": 1}])"},
        {"Stage", R"([{"id": 101, "chapter": "one"}])"},
        {"Talk", "not json"},
        {"Story", R"([{"name": "door"}])"},
        {"Language", "[{"},
    }));  // no "Article" at all
    // Has to exist before the load starts, so that the counts below cover its messages.
    engine::LogCapture log;
    ASSERT_TRUE(RunRoutine(config.LoadAsync()));

    EXPECT_EQ(config.chapters.size(), 1u);
    // A member of the wrong type costs the whole table, not just that field.
    EXPECT_TRUE(config.stages.empty());
    EXPECT_TRUE(config.articles.empty());
    EXPECT_TRUE(config.talks.empty());
    EXPECT_EQ(config.stories.size(), 1u);
    EXPECT_TRUE(config.chapters.at(1).subStages__.empty());

    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Load file 'Stage' failed"), 1u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Config/Stage: /0/chapter: expected int"), 1u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Load file 'Talk' failed"), 1u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Load file 'Article'"), 0u);   // missing: no message
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Load file 'Language'"), 0u);  // its parse error only
    // The total also catches unexpected messages: two each for Stage and Talk, one for Language
    // and none for Article make 5.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 5u);
    EXPECT_EQ(LanguageManager::inst().currentLanguage, nullptr);
    // With no current language, a lookup answers an empty string instead of failing.
    EXPECT_EQ(LanguageManager::inst().GetText(11000), "");
}

}  // namespace
