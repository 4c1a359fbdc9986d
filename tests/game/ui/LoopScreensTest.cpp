// The screens that close the loop of play, on the shipped templates and tables: the settlement's
// texts, rating display and ways on; the chapter screen's list under the arrow, its snapping and
// page turns; the in-game menu's drop-downs, switches and message box.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/StoredSettings.h"
#include "engine/input/KeyCode.h"
#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/data/GameArchive.h"
#include "game/data/GameConfig.h"
#include "game/data/LanguageManager.h"
#include "game/effects/QualityController.h"
#include "game/rating/RatingManager.h"
#include "game/stage/StageManager.h"
#include "game/ui/AudioSwitches.h"
#include "game/ui/UIChoose.h"
#include "game/ui/UIGame.h"
#include "game/ui/UIMessageBox.h"
#include "game/ui/UISet.h"
#include "game/ui/UISettlement.h"
#include "tests/game/ui/UIFixture.h"

using namespace game;

namespace {

class LoopRoutineHost : public engine::Behaviour {
    ENGINE_COMPONENT(LoopRoutineHost)
};
ENGINE_REGISTER(LoopRoutineHost, engine::Behaviour) {}

class LoopScreensTest : public testsupport::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        InitUI();
        DriveTimers();
        auto* host = engine::GameObject::Create("host")->AddComponent<LoopRoutineHost>();
        engine::RoutineHandle load = engine::StartRoutine(host, GameConfig::inst().LoadAsync());
        ASSERT_TRUE(RunUntil([&] { return !load.IsRunning(); }, 10.0f));
        LanguageManager::inst().Language(LanguageType::English);
    }
    UIManager& ui() { return UIManager::inst(); }

    // A stage played for `seconds` with the given failures (Fall, Death, Used, Restart).
    static void Played(double seconds, std::array<int, 4> failures = {0, 0, 0, 0}) {
        StageManager& stage = StageManager::inst();
        stage.endTime = StageManager::Clock::now();
        stage.startTime = stage.endTime - std::chrono::duration_cast<StageManager::Clock::duration>(
                                              std::chrono::duration<double>(seconds));
        stage.startTP2 = 0.0;
        stage.endTP2 = seconds;
        stage.failureCount = failures;
    }
    static void Scored(int score) {
        RatingManager::inst().Reset();
        RatingManager::inst().AddScore(score);
    }
    static bool Shown(engine::Component* c) { return c && c->gameObject()->activeSelf(); }
    static std::string SpriteOf(engine::Image* image) {
        return image && image->sprite ? image->sprite->name : std::string();
    }
    void PassStages(std::initializer_list<int> ids) {
        for (int id : ids) GameArchive::inst().stageArchive[id] = true;
    }
};

TEST_F(LoopScreensTest, SettlementTextsRoundTheSecondsAndCountRestartsApart) {
    struct Case {
        double seconds;
        const char* time;
    };
    for (const Case& c :
         {Case{59.5, "Time: 1 min 0 s"}, Case{59.49, "Time: 59 s"}, Case{125.2, "Time: 2 min 5 s"}}) {
        Played(c.seconds, {1, 2, 3, 4});
        Scored(70);
        auto* s = ui().OpenUI<UISettlement>(EUILayer::Layer3, {std::string("A"), true});
        EXPECT_EQ(s->timeText->text, c.time) << c.seconds;
        EXPECT_EQ(s->failedText->text, "Failures: 6");
        EXPECT_EQ(s->resetText->text, "Restarts: 4");
        EXPECT_FALSE(Shown(s->dormantCabinScoreText.Get()));
    }
    // The texts follow a language change while the screen is shown.
    LanguageManager::inst().Language(LanguageType::ChineseSimplified);
    auto* s = ui().GetUI<UISettlement>();
    EXPECT_EQ(s->timeText->text, "用时：2分5秒");
    EXPECT_EQ(s->failedText->text, "失败：6次");
}

TEST_F(LoopScreensTest, SettlementRatingDisplayByScore) {
    struct Case {
        int score;
        bool single, twoLetters, threeLetters;
        const char* rating;
        const char* light;
    };
    const Case cases[] = {{100, false, false, true, "", "Altas/HUD/S3D"},
                          {95, false, true, false, "", "Altas/HUD/S2D"},
                          {85, true, false, false, "Altas/HUD/S", "Altas/HUD/S2D"},
                          {60, true, false, false, "Altas/HUD/B", "Altas/HUD/B_bg"},
                          {55, true, false, false, "Altas/HUD/C", ""}};
    Played(30.0);
    for (const Case& c : cases) {
        Scored(c.score);
        auto* s = ui().OpenUI<UISettlement>(EUILayer::Layer3, {RatingManager::inst().Rating(), true});
        EXPECT_EQ(Shown(s->singleRectTransform.Get()), c.single) << c.score;
        EXPECT_EQ(Shown(s->doubleRectTransform.Get()), c.twoLetters) << c.score;
        EXPECT_EQ(Shown(s->thridRectTransform.Get()), c.threeLetters) << c.score;
        if (c.single) {
            EXPECT_EQ(SpriteOf(s->singleImage.Get()), c.rating) << c.score;
        }
        EXPECT_EQ(Shown(s->lightImage.Get()), *c.light != 0) << c.score;
        if (*c.light) {
            EXPECT_EQ(SpriteOf(s->lightImage.Get()), c.light) << c.score;
        }
    }
}

TEST_F(LoopScreensTest, SettlementButtonsByArchiveAndTheyWaitForTheOpening) {
    Played(30.0);
    Scored(80);
    // An old stage replayed: Next hidden, Chapter shown.
    auto* s = ui().OpenUI<UISettlement>(EUILayer::Layer3, {std::string("S"), false});
    EXPECT_FALSE(Shown(s->nextButton.Get()));
    EXPECT_TRUE(Shown(s->chapterButton.Get()));
    EXPECT_TRUE(Shown(s->replayButton.Get()));
    EXPECT_TRUE(Shown(s->returnButton.Get()));
    // The leaderboard screen exists, so its button is shown.
    EXPECT_TRUE(Shown(s->ratingButton.Get()));
    EXPECT_FALSE(s->group->interactable);
    RunSeconds(1.0f);
    EXPECT_TRUE(s->group->interactable);

    // The current stage: Next shown.
    s = ui().OpenUI<UISettlement>(EUILayer::Layer3, {std::string("S"), true});
    EXPECT_TRUE(Shown(s->nextButton.Get()));
    EXPECT_FALSE(Shown(s->chapterButton.Get()));

    // Every chapter passed: Next hidden even for the current stage.
    for (const auto& [id, stage] : GameConfig::inst().stages) GameArchive::inst().stageArchive[id] = true;
    for (const auto& [name, value] : std::map<std::string, int>{{"ForemansKey", 1}})
        GameArchive::inst().storyArchive[name] = value;
    ASSERT_TRUE(GameArchive::inst().allChapterPassed());
    s = ui().OpenUI<UISettlement>(EUILayer::Layer3, {std::string("S"), true});
    EXPECT_FALSE(Shown(s->nextButton.Get()));
    EXPECT_TRUE(Shown(s->chapterButton.Get()));
}

TEST_F(LoopScreensTest, ChooserPutsTheCurrentStageAtTheArrowAndSizesByDistance) {
    PassStages({1, 2});  // chapter 1 lists 1, 2 and 3; 4 and 5 are not reachable yet
    auto* c = ui().OpenUI<UIChoose>(EUILayer::Guide);
    RunSeconds(0.1f);
    ASSERT_EQ(c->entries, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(c->currentStageIndex, 2);
    EXPECT_EQ(c->SelectedStage(), 3);
    EXPECT_FLOAT_EQ(c->ContentY() + c->EntryY(2), c->arrowY);
    EXPECT_EQ(c->contentTexts[2]->fontSize, 58);
    EXPECT_FLOAT_EQ(c->contentTexts[2]->color.a, 1.0f);
    EXPECT_EQ(c->contentTexts[1]->fontSize, 48);
    EXPECT_FLOAT_EQ(c->contentTexts[1]->color.a, 0.6f);
    EXPECT_FLOAT_EQ(c->contentTexts[0]->color.a, 0.2f);
    EXPECT_EQ(c->chapterText->text, "Chapter One");
    EXPECT_FALSE(c->sectionText->text.empty());
    // Chapter 2 is hidden until chapter 1 is passed: no page turn either way.
    EXPECT_FALSE(Shown(c->nextChapter.Get()));
    EXPECT_FALSE(Shown(c->previousChapter.Get()));
}

TEST_F(LoopScreensTest, ADragSnapsToTheNearestTitleOrOneFurtherAndStopsAtTheListEnds) {
    PassStages({1, 2});
    auto* c = ui().OpenUI<UIChoose>(EUILayer::Guide);
    RunSeconds(0.1f);
    struct Case {
        float lines;  // how far the content moves, in lines (up is positive)
        int from, to;
    };
    // Half a line is more than a third: one further. A quarter snaps back. The ends hold.
    const Case cases[] = {{-0.5f, 2, 1}, {-0.25f, 1, 1}, {-0.5f, 1, 0}, {-0.6f, 0, 0},
                          {0.5f, 0, 1},  {0.5f, 1, 2},   {0.5f, 2, 2},  {1.2f, 2, 2}};
    for (const Case& k : cases) {
        ASSERT_EQ(c->currentStageIndex, k.from);
        c->OnBeginDrag();
        c->contentParent->anchoredPosition.y += k.lines * c->lineSpace;
        c->OnEndDrag();
        RunSeconds(0.4f);
        EXPECT_EQ(c->currentStageIndex, k.to) << k.lines << " from " << k.from;
        EXPECT_FLOAT_EQ(c->ContentY() + c->EntryY(k.to), c->arrowY);
        // After a drag only the selected title takes a tap.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(c->contentTexts[i]->gameObject()->GetComponent<engine::Button>()->interactable,
                      i == k.to);
    }
}

TEST_F(LoopScreensTest, APageTurnToAShorterChapterKeepsTheSelectionOnThatPage) {
    PassStages({1, 2, 3, 4, 5, 6});  // chapter 2 lists 6 and 7; 7 is current
    auto* c = ui().OpenUI<UIChoose>(EUILayer::Guide);
    RunSeconds(0.1f);
    EXPECT_EQ(c->currentChapterID, 2);
    EXPECT_EQ(c->SelectedStage(), 7);
    ASSERT_TRUE(Shown(c->previousChapter.Get()));
    c->TurnPage(false);
    RunSeconds(1.0f);
    EXPECT_EQ(c->currentChapterID, 1);
    EXPECT_EQ(c->entries.size(), 5u);
    EXPECT_EQ(c->currentStageIndex, 1);  // the snap entry of the unchanged position
    // Down the list by keys to its last title, then back to the shorter chapter.
    for (int i = 0; i < 4; ++i) {
        Script(Key(0.0, engine::KeyCode::DownArrow));
        RunSeconds(0.4f);
    }
    EXPECT_EQ(c->SelectedStage(), 5);
    Script(Key(0.0, engine::KeyCode::RightArrow));
    RunSeconds(1.0f);
    EXPECT_EQ(c->currentChapterID, 2);
    // The archive's current stage is on this page: it comes to the arrow and is the selection.
    EXPECT_EQ(c->SelectedStage(), 7);
    EXPECT_EQ(c->currentStageIndex, 1);
    EXPECT_FLOAT_EQ(c->ContentY() + c->EntryY(1), c->arrowY);
    EXPECT_FALSE(Shown(c->contentTexts[2].Get()));
    EXPECT_TRUE(c->group->interactable);
}

TEST_F(LoopScreensTest, MenuDropDownsSwitchesAndTheRestartMessage) {
    auto* s = ui().OpenUI<UISet>(EUILayer::Top, {true});
    RunSeconds(1.0f);
    EXPECT_FALSE(Shown(s->_Btn_Choose.Get()));  // the stage disables the chapter choice
    EXPECT_FALSE(Shown(s->_Btn_Close.Get()));
    ASSERT_TRUE(s->languageDropDown);
    ASSERT_EQ(s->languageDropDown->options.size(), 2u);
    EXPECT_EQ(s->languageDropDown->options[0].text, "English");
    EXPECT_EQ(s->languageDropDown->options[1].text, "简体中文");
    EXPECT_EQ(s->languageDropDown->value(), 0);
    ASSERT_EQ(s->qualityDropDown->options.size(), 3u);
    EXPECT_EQ(s->qualityDropDown->options[0].text, "Low");
    for (const auto& o : s->resolutionDropDown->options)
        EXPECT_NE(o.text.find("\u00d7"), std::string::npos) << o.text;

    // A language change relabels the menu at once.
    s->languageDropDown->OnItemChosen(1);
    EXPECT_EQ(LanguageManager::inst().Language(), LanguageType::ChineseSimplified);
    EXPECT_EQ(s->qualityDropDown->options[0].text, "低");
    EXPECT_EQ(s->languageDropDown->value(), 1);

    // The quality already selected shows nothing; another is stored and says so once.
    s->qualityDropDown->OnItemChosen(s->_Quality_Num);
    EXPECT_FALSE(ui().IsOpen<UIMessageBox>());
    s->qualityDropDown->OnItemChosen(2);
    EXPECT_EQ(engine::StoredSettings::GetInt(QualityController::QUALITY_KEY, -1), 2);
    ASSERT_TRUE(ui().IsOpen<UIMessageBox>());
    EXPECT_EQ(ui().GetUI<UIMessageBox>()->_Txt_Message->text, "此项设置将在下次启动游戏时生效。");
    ui().GetUI<UIMessageBox>()->OnOK();
    RunSeconds(1.0f);

    // Switches are stored under the audio service's keys.
    s->SetMusic(false);
    s->SetSound(false);
    EXPECT_EQ(engine::StoredSettings::GetInt(AudioSwitches::kMusicKey, -1), 0);
    EXPECT_EQ(engine::StoredSettings::GetInt(AudioSwitches::kEffectKey, -1), 0);
    EXPECT_EQ(SpriteOf(s->MusicOnButton->gameObject()->GetComponent<engine::Image>()),
              s->onSprites.at(1)->name);

    // Escape returns to the game once the closing animation has run; it does not reach the HUD.
    Script(Key(0.0, engine::KeyCode::Escape));
    RunFrames(2);
    EXPECT_FALSE(ui().IsOpen<UIGame>());
    RunSeconds(1.0f);
    EXPECT_FALSE(ui().IsOpen<UISet>());
    EXPECT_TRUE(ui().IsOpen<UIGame>());
}

// A desktop offers many resolutions: the list stays on the screen and scrolls.
TEST_F(LoopScreensTest, ALongResolutionListStaysOnScreenAndScrolls) {
    auto& resolutions = QualityController::inst().resolutions;
    resolutions.clear();
    for (int i = 0; i < 40; ++i) resolutions.push_back({640 + 32 * i, 360 + 18 * i, 60});
    auto* s = ui().OpenUI<UISet>(EUILayer::Top);
    RunSeconds(1.0f);
    ASSERT_EQ(s->resolutionDropDown->options.size(), 40u);
    s->resolutionDropDown->Show();
    ASSERT_TRUE(s->resolutionDropDown->IsExpanded());
    engine::GameObject* list = s->resolutionDropDown->listObject();
    EXPECT_NE(list->GetComponent<engine::ScrollRect>(), nullptr);
    engine::UISystem::UpdateLayout();
    glm::vec2 corners[4];
    list->GetComponent<engine::RectTransform>()->GetScreenCorners(corners);
    for (glm::vec2 c : corners) {
        EXPECT_GE(c.y, -0.5f);
        EXPECT_LE(c.y, 1920.5f);
    }
    // Its open look shows while the list is open.
    ASSERT_TRUE(s->resolutionBackground);
    EXPECT_TRUE(s->resolutionBackground->activeSelf());
    s->resolutionDropDown->OnItemChosen(30);
    EXPECT_FALSE(s->resolutionDropDown->IsExpanded());
    EXPECT_EQ(engine::StoredSettings::GetInt(QualityController::RESOLUTION_KEY, -1), 30);
    EXPECT_TRUE(ui().IsOpen<UIMessageBox>());
}

}  // namespace
