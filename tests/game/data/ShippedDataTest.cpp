// The game's own configuration in assets/Config: it loads without a warning, its tables fit
// together, and every text it or the code names exists in English and Simplified Chinese.
#include <gtest/gtest.h>

#include <set>

#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"
#include "game/data/AssetManager.h"
#include "game/data/GameArchive.h"
#include "game/data/GameConfig.h"
#include "game/data/LanguageDefine.h"
#include "game/data/LanguageManager.h"
#include "tests/game/data/DataFixture.h"

using namespace game;

namespace {

// Each test starts with the real configuration loaded through the asset loader. SetUp points the
// store at the shipped assets, starts the asset manager and runs the loading routine to its end;
// the tests then read the filled singletons. Any log line above or below Info during loading
// counts as a failure.
class ShippedDataTest : public datatest::DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        // Through the asset loader, as the game reads them.
        engine::AssetStore::Get().SetRoot(ROLLWORK_ASSETS_DIR);
        AssetManager::inst().Init();
        // Created after the asset manager's Init, so only lines logged while the configuration
        // loads are judged.
        engine::LogCapture log;
        // A fatal failure in SetUp makes googletest skip the test body, so the tests never walk
        // half-loaded tables. TearDown still runs.
        ASSERT_TRUE(RunRoutine(GameConfig::inst().LoadAsync()));
        for (const engine::LogLine& line : log.Lines())
            EXPECT_EQ(line.level, engine::LogLevel::Info) << line.tag << ": " << line.text;
    }

    void TearDown() override {
        DataTest::TearDown();
        // The store outlives the test. Its contents are cleared and the root set back, so that
        // later tests do not read the shipped assets by accident.
        engine::AssetStore::Get().Clear();
        engine::AssetStore::Get().SetRoot("assets");
    }

    // Every text id, in both languages, with a text that is not empty.
    static void ExpectText(int id, const std::string& what) {
        for (LanguageType language : {LanguageType::English, LanguageType::ChineseSimplified}) {
            const Language* table = LanguageManager::inst().FindLanguage(language);
            // An ASSERT returns from this helper alone, not from the calling test, which goes on
            // to its next text. It also requires the helper to return void.
            ASSERT_NE(table, nullptr);
            auto it = table->language.find(id);
            EXPECT_TRUE(it != table->language.end() && !it->second.empty())
                << what << " (text " << id << ") has no " << LanguageTypeName(language) << " text";
        }
    }
};

TEST_F(ShippedDataTest, TablesHaveThePlannedShapeAndFitTogether) {
    const GameConfig& c = GameConfig::inst();
    ASSERT_EQ(c.chapters.size(), 3u);
    for (const auto& [id, chapter] : c.chapters) {
        EXPECT_GE(chapter.subStages__.size(), 4u) << "chapter " << id;
        EXPECT_LE(chapter.subStages__.size(), 6u) << "chapter " << id;
        // A dependId of 0 or less means the chapter waits on no other. For a positive id the
        // pointer must have been linked during loading, so null means the id names no chapter.
        if (chapter.dependId > 0) {
            EXPECT_NE(chapter.dependChapter__, nullptr) << "chapter " << id;
        }
        if (!chapter.dependStory.empty()) {
            EXPECT_NE(c.FindStory(chapter.dependStory), nullptr) << "chapter " << id;
        }
    }
    // One chapter waits on a story choice.
    EXPECT_EQ(c.chapters.at(3).dependStory, "ForemansKey");
    EXPECT_EQ(c.stories.size(), 2u);

    // The first stage's scene is the one the stage-play work builds.
    ASSERT_NE(c.FindStage(1), nullptr);
    EXPECT_EQ(c.FindStage(1)->scene, "Stage_1_1");
    std::set<std::string> scenes;
    for (const auto& [id, stage] : c.stages) {
        EXPECT_NE(stage.parentChapter__, nullptr) << "stage " << id;
        EXPECT_FALSE(stage.scene.empty()) << "stage " << id;
        // insert reports false in second when the scene is already in the set, which is how two
        // stages sharing a scene are found.
        EXPECT_TRUE(scenes.insert(stage.scene).second) << "scene " << stage.scene << " used twice";
        EXPECT_GT(stage.perfectTime, 0) << "stage " << id;
        // As with chapters, 0 or less means no talk, so only positive ids are looked up. The same
        // goes for endTalk.
        if (stage.talkID > 0) {
            EXPECT_NE(c.FindTalk(stage.talkID), nullptr) << "stage " << id;
        }
        if (stage.endTalk > 0) {
            EXPECT_NE(c.FindTalk(stage.endTalk), nullptr) << "stage " << id;
        }
    }
    for (const auto& [id, article] : c.articles) {
        EXPECT_GE(article.count, 1) << "article " << id;
        EXPECT_LE(article.count, 64) << "article " << id;
    }
    for (const auto& [id, talk] : c.talks) {
        EXPECT_FALSE(talk.TalkList.empty()) << "talk " << id;
        if (talk.IsAside()) {
            EXPECT_EQ(talk.LineCount(), 1u) << "an aside shows one text; talk " << id;
        }
    }

    // With nothing saved the player starts at the first stage, and only chapter 1 is open.
    EXPECT_EQ(GameArchive::inst().currentStage()->id, 1);
    // Comparing the whole map also fails on an extra or missing chapter, so adding one means
    // extending this list.
    EXPECT_EQ(GameArchive::inst().AllChapterState(),
              (std::map<int, ArchiveState>{
                  {1, ArchiveState::Current}, {2, ArchiveState::Hide}, {3, ArchiveState::Hide}}));
}

TEST_F(ShippedDataTest, EveryNamedTextExistsInBothLanguages) {
    const GameConfig& c = GameConfig::inst();
    EXPECT_EQ(LanguageManager::inst().GetSystemLanguageStrings(),
              (std::vector<std::string>{"English", "ChineseSimplified"}));
    // These ids come from the code and not from the tables, so a name added to LanguageDefine
    // without a row in the language file fails here.
    for (const auto& [name, id] : LanguageDefine::AllNames())
        ExpectText(static_cast<int>(id), std::string(name));
    for (const auto& [id, chapter] : c.chapters) {
        ExpectText(chapter.title, "title of chapter " + std::to_string(id));
        ExpectText(chapter.name, "name of chapter " + std::to_string(id));
    }
    for (const auto& [id, stage] : c.stages) {
        ExpectText(stage.title, "title of stage " + std::to_string(id));
        ExpectText(stage.description, "description of stage " + std::to_string(id));
    }
    for (const auto& [id, talk] : c.talks)
        for (int line : talk.TalkList) ExpectText(line, "line of talk " + std::to_string(id));
    for (const StoryConfig& story : c.stories) ExpectText(story.description, "story " + story.name);
}

// What the start screen does: the configuration, then the archive, awaited in one routine.
engine::Routine StartScreenLoading(bool& archiveRead) {
    co_await GameConfig::inst().LoadAsync();  // loaded already: ends at once
    // Kept in a local because the result is read from the same object after the wait.
    auto archive = GameArchive::inst().LoadAsync();
    co_await archive;
    archiveRead = archive->Value();
}

TEST_F(ShippedDataTest, ASavedArchiveOpensTheChaptersItEarnedAndTheStoryGateHolds) {
    // Written before the routine runs, since that is when the archive is read. Stages 1 to 5 are
    // all of chapter 1, so passing them makes chapter 2 current and its first stage, 6, the next
    // to play.
    testsupport::WriteFile(GameArchive::FilePath(), R"({"story": [], "stage": [
        {"name": 1, "value": true}, {"name": 2, "value": true}, {"name": 3, "value": true},
        {"name": 4, "value": true}, {"name": 5, "value": true}], "article": []})");
    bool archiveRead = false;
    ASSERT_TRUE(RunRoutine(StartScreenLoading(archiveRead)));
    ASSERT_TRUE(archiveRead);
    GameArchive& a = GameArchive::inst();
    EXPECT_EQ(a.currentChapter()->id, 2);
    EXPECT_EQ(a.currentStage()->id, 6);

    // Finishes chapter 2, which is not enough for chapter 3: it turns Gray and waits for the story
    // choice.
    for (int id : {6, 7, 8, 9, 10}) a.StagePassed(id, false);
    EXPECT_EQ(a.AllChapterState().at(3), ArchiveState::Gray);  // the key was left on its hook
    a.ChoiceStory("ForemansKey", 2, false);
    EXPECT_EQ(a.AllChapterState().at(3), ArchiveState::Gray);
    // Only choice 1 opens the chapter. It also replaces the earlier choice 2, so a story's choice
    // is not final. Chapter 3 then starts at stage 11.
    a.ChoiceStory("ForemansKey", 1, false);
    EXPECT_EQ(a.AllChapterState().at(3), ArchiveState::Current);
    EXPECT_EQ(a.currentStage()->id, 11);
}

}  // namespace
