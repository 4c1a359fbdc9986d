// The whole loop of play, headless, as a player goes round it twice: the start screen, stage 1,
// its settlement (score and texts), on to stage 2 (its scene taken out here: a clear message and the
// chapter screen), stage 1 again from the chapter screen by keys, the in-game menu back to the
// chapter screen, stage 1 once more and Replay from its settlement; and what the archive file
// holds after each pass.
#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetStore.h"
#include "engine/core/Time.h"

#include "engine/input/KeyCode.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/ball/BallEntity.h"
#include "game/core/StateNameDefine.h"
#include "game/data/GameArchive.h"
#include "game/data/GameConfig.h"
#include "game/frame/GameManager.h"
#include "game/rating/RatingManager.h"
#include "game/stage/StageManager.h"
#include "game/ui/UIChoose.h"
#include "game/ui/UIGame.h"
#include "game/ui/UILoading.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIMessageBox.h"
#include "game/ui/UISet.h"
#include "game/ui/UISettlement.h"
#include "tests/game/ui/UIFixture.h"
#include "tests/support/TestSupport.h"

using namespace game;

namespace {

class LoopOfPlayTest : public testsupport::UIFixture {
protected:
    StageManager& Stage() { return StageManager::inst(); }
    UIManager& ui() { return UIManager::inst(); }
    bool InState(const std::string& name) {
        return GameManager::inst().State && GameManager::inst().State->IsInState(name);
    }
    static glm::vec2 CentreOf(engine::Component* c) {
        engine::UISystem::UpdateLayout();
        glm::vec2 corners[4];
        c->gameObject()->GetComponent<engine::RectTransform>()->GetScreenCorners(corners);
        return (corners[0] + corners[2]) * 0.5f;
    }
    void Tap(engine::Component* c) {
        ASSERT_NE(c, nullptr);
        Script(UIFixture::Tap(0.0, CentreOf(c)));
        RunFrames(4);
    }
    // Down and up, both played before the next script replaces this one.
    void Press(engine::KeyCode key) {
        Script(Key(0.0, key));
        RunSeconds(0.1f);
    }
    void WaitPlaying(int stageId) {
        ASSERT_TRUE(RunUntil([this] { return Stage().state() == StageState::Playing; }, 20.0f));
        ASSERT_TRUE(Stage().currentStage.has_value());
        EXPECT_EQ(Stage().currentStage->id, stageId);
        RunSeconds(0.6f);  // covers fade out
    }
    void PassAtTheEndPoint() {
        engine::Transform* end = nullptr;
        for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
            if (engine::Transform* t = root->transform()->Find("EndPoint")) end = t;
        ASSERT_NE(end, nullptr);
        ASSERT_NE(Stage().currentBall(), nullptr);
        Stage().currentBall()->transform()->SetPosition(end->position() + glm::vec3(0.0f, 0.5f, 0.0f));
        ASSERT_TRUE(RunUntil([this] { return ui().IsOpen<UISettlement>(); }, 10.0f));
        RunSeconds(1.0f);  // the opening animation: the buttons react after it
        ASSERT_TRUE(ui().GetUI<UISettlement>()->group->interactable);
    }
    // The stages the archive file says are passed.
    std::vector<int> PassedInFile() {
        std::vector<int> ids;
        auto root = nlohmann::json::parse(testsupport::ReadFile(GameArchive::FilePath()), nullptr, false);
        if (root.is_object() && root.contains("stage"))
            for (const auto& e : root["stage"])
                if (e.value("value", false)) ids.push_back(e.value("name", 0));
        return ids;
    }
};

TEST_F(LoopOfPlayTest, RoundTheLoopTwice) {
    // The game's assets, but with stage 2 not built yet, as a stage the table lists before its
    // scene exists.
    testsupport::TempDir assets;
    std::filesystem::copy(ROLLWORK_ASSETS_DIR, assets.Path(), std::filesystem::copy_options::recursive);
    std::filesystem::remove(assets / "Scenes" / "Stage_1_2.json");
    engine::AssetStore::Get().SetRoot(assets.Path());
    ASSERT_TRUE(engine::SceneManager::LoadScene("Main"));
    ASSERT_TRUE(RunUntil(
        [this] {
            auto* s = ui().GetUI<UIGameLoading>();
            return s && s->finished && s->canvasGroup->interactable;
        },
        20.0f));
    Script(UIFixture::Tap(0.0, {540.0f, 960.0f}));
    WaitPlaying(1);

    // One fall and one restart, then the end point.
    Stage().prepareFailure = true;
    ASSERT_TRUE(Stage().Failure(FailureReason::Fall, std::string("fell")));
    ASSERT_TRUE(RunUntil([this] { return Stage().state() == StageState::Playing; }, 5.0f));
    Tap(ui().GetUI<UIGame>()->_Btn_Reset.Get());
    ASSERT_TRUE(RunUntil([this] { return Stage().state() == StageState::Playing; }, 5.0f));
    PassAtTheEndPoint();

    // Well inside the stage's 60 s: 50 for the time, 50 - 2 x 2.5 for the two failures.
    UISettlement* settlement = ui().GetUI<UISettlement>();
    EXPECT_LT(Stage().durationPass(), 60.0);
    EXPECT_EQ(RatingManager::inst().Score(), 95);
    EXPECT_TRUE(settlement->doubleRectTransform->gameObject()->activeSelf());
    EXPECT_EQ(settlement->failedText->text, "Failures: 1");
    EXPECT_EQ(settlement->resetText->text, "Restarts: 1");
    EXPECT_NE(settlement->timeText->text.find("Time: "), std::string::npos);
    EXPECT_EQ(PassedInFile(), std::vector<int>{1});
    // A first play of the archive's current stage: Next goes on to the next one (2).
    ASSERT_TRUE(settlement->nextButton->gameObject()->activeSelf());
    EXPECT_FALSE(settlement->chapterButton->gameObject()->activeSelf());
    Tap(settlement->nextButton.Get());
    EXPECT_FALSE(ui().IsOpen<UISettlement>());

    // Stage 2 has no scene yet: a message says so, and the chapter screen is where the player is.
    ASSERT_TRUE(ui().IsOpen<UIMessageBox>());
    EXPECT_NE(ui().GetUI<UIMessageBox>()->_Txt_Message->text.find("Stage 2"), std::string::npos);
    RunSeconds(0.5f);
    EXPECT_TRUE(InState(StateNameDefine::Main));
    ASSERT_TRUE(ui().IsOpen<UIChoose>());
    Press(engine::KeyCode::Return);  // the message box takes it first
    RunSeconds(0.5f);
    EXPECT_FALSE(ui().IsOpen<UIMessageBox>());
    UIChoose* choose = ui().GetUI<UIChoose>();
    EXPECT_EQ(choose->SelectedStage(), 2);

    // Up to stage 1 and play it by keys: a passed stage, played without the next stage offered.
    Press(engine::KeyCode::UpArrow);
    RunSeconds(0.4f);
    EXPECT_EQ(choose->SelectedStage(), 1);
    Press(engine::KeyCode::Return);
    EXPECT_FALSE(ui().IsOpen<UIChoose>());
    WaitPlaying(1);
    EXPECT_FALSE(Stage().enableNextStage);

    // The HUD's menu, and from it the chapter screen.
    Tap(ui().GetUI<UIGame>()->_Btn_Set.Get());
    ASSERT_TRUE(ui().IsOpen<UISet>());
    RunSeconds(0.6f);
    Tap(ui().GetUI<UISet>()->_Btn_Choose.Get());
    RunSeconds(0.6f);
    EXPECT_TRUE(InState(StateNameDefine::Main));
    ASSERT_TRUE(ui().IsOpen<UIChoose>());
    EXPECT_EQ(Stage().state(), StageState::Exit);

    // Stage 1 once more with the mouse: its title, then Replay from its settlement.
    RunSeconds(0.3f);
    Tap(choose->contentTexts[0].Get());
    WaitPlaying(1);
    PassAtTheEndPoint();
    settlement = ui().GetUI<UISettlement>();
    EXPECT_EQ(settlement->failedText->text, "Failures: 0");
    EXPECT_FALSE(settlement->nextButton->gameObject()->activeSelf());
    EXPECT_TRUE(settlement->chapterButton->gameObject()->activeSelf());
    EXPECT_EQ(RatingManager::inst().Score(), 100);
    Tap(settlement->replayButton.Get());
    EXPECT_FALSE(ui().IsOpen<UISettlement>());
    WaitPlaying(1);
    EXPECT_EQ(PassedInFile(), std::vector<int>{1});

    // Return from a settlement goes to the chapter screen, which now offers stage 2 again.
    PassAtTheEndPoint();
    Tap(ui().GetUI<UISettlement>()->returnButton.Get());
    RunSeconds(0.3f);
    EXPECT_TRUE(InState(StateNameDefine::Main));
    EXPECT_TRUE(ui().IsOpen<UIChoose>());
    EXPECT_EQ(ui().GetUI<UIChoose>()->SelectedStage(), 2);

    // Escape on a settlement with Next hidden still goes on to the archive's current stage.
    Tap(ui().GetUI<UIChoose>()->contentTexts[0].Get());
    WaitPlaying(1);
    PassAtTheEndPoint();
    EXPECT_FALSE(ui().GetUI<UISettlement>()->nextButton->gameObject()->activeSelf());
    Press(engine::KeyCode::Escape);
    EXPECT_FALSE(ui().IsOpen<UISettlement>());
    ASSERT_TRUE(ui().IsOpen<UIMessageBox>());
    EXPECT_NE(ui().GetUI<UIMessageBox>()->_Txt_Message->text.find("Stage 2"), std::string::npos);
    EXPECT_EQ(PassedInFile(), std::vector<int>{1});
}

// With the keys alone: Return on the start screen, Escape for the menu only while a player could
// press its button, Escape in the menu back to the game.
TEST_F(LoopOfPlayTest, KeysStartTheGameAndOpenAndCloseTheMenu) {
    ASSERT_TRUE(engine::SceneManager::LoadScene("Main"));
    ASSERT_TRUE(RunUntil(
        [this] {
            auto* s = ui().GetUI<UIGameLoading>();
            return s && s->finished && s->canvasGroup->interactable;
        },
        20.0f));
    Press(engine::KeyCode::Return);
    WaitPlaying(1);

    // Not while a failure is under way.
    Stage().prepareFailure = true;
    Press(engine::KeyCode::Escape);
    EXPECT_FALSE(ui().IsOpen<UISet>());
    Stage().prepareFailure = false;

    Press(engine::KeyCode::Escape);
    ASSERT_TRUE(ui().IsOpen<UISet>());
    EXPECT_FALSE(ui().IsOpen<UIGame>());
    RunSeconds(0.6f);
    Press(engine::KeyCode::Escape);
    RunSeconds(0.6f);
    EXPECT_FALSE(ui().IsOpen<UISet>());
    EXPECT_TRUE(ui().IsOpen<UIGame>());
    EXPECT_EQ(Stage().state(), StageState::Playing);
}

// A stage that cannot be entered (its table broken, its scene missing) leaves no one on the
// loading cover: a message says what failed and the chapter screen follows.
TEST_F(LoopOfPlayTest, AStageThatCannotBeEnteredSaysWhyAndGoesToTheChapterScreen) {
    struct Case {
        const char* name;
        std::string stageTable;
        const char* says;
    };
    std::string table =
        testsupport::ReadFile(std::filesystem::path(ROLLWORK_ASSETS_DIR) / "Config/Stage.json");
    std::string missingScene = table;
    missingScene.replace(missingScene.find("Stage_1_1"), 9, "Stage_Gone");
    const Case cases[] = {{"broken table", table.substr(0, 300), "stage 1 is not in the stage table"},
                          {"missing scene", missingScene, "the scene 'Stage_Gone' is missing or broken"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir config;
        for (const auto& file :
             std::filesystem::directory_iterator(std::filesystem::path(ROLLWORK_ASSETS_DIR) / "Config"))
            std::filesystem::copy_file(file.path(), config / file.path().filename().string());
        testsupport::WriteFile(config / "Stage.json", c.stageTable);
        GameConfig::inst().SetTextSource(GameConfig::FolderTextSource(config.Path()));
        ASSERT_TRUE(engine::SceneManager::LoadScene("Main"));
        ASSERT_TRUE(RunUntil(
            [this] {
                auto* s = ui().GetUI<UIGameLoading>();
                return s && s->finished && s->canvasGroup->interactable;
            },
            20.0f));
        Press(engine::KeyCode::Return);
        ASSERT_TRUE(RunUntil([this] { return ui().IsOpen<UIMessageBox>(); }, 10.0f));
        EXPECT_NE(ui().GetUI<UIMessageBox>()->_Txt_Message->text.find(c.says), std::string::npos)
            << ui().GetUI<UIMessageBox>()->_Txt_Message->text;
        RunSeconds(0.6f);
        EXPECT_TRUE(InState(StateNameDefine::Main));
        EXPECT_TRUE(ui().IsOpen<UIChoose>());
        EXPECT_FALSE(ui().IsOpen<UILoading>());
        EXPECT_EQ(engine::Time::timeScale, 1.0f);
        // Start over for the next case, as a fresh run would.
        TearDown();
        SetUp();
    }
}

// Next into a stage whose scene file is broken: the stage just passed must not be played again
// under the next one's record; the player is told and goes to the chapter screen.
TEST_F(LoopOfPlayTest, NextIntoABrokenSceneSaysSoInsteadOfReplayingTheLoadedOne) {
    testsupport::TempDir assets;
    std::filesystem::copy(ROLLWORK_ASSETS_DIR, assets.Path(), std::filesystem::copy_options::recursive);
    testsupport::WriteFile(assets / "Scenes/Stage_1_2.json", "{\"name\": \"Stage_1_2\", \"children\": [");
    engine::AssetStore::Get().Clear();
    engine::AssetStore::Get().SetRoot(assets.Path().string());
    ASSERT_TRUE(engine::SceneManager::LoadScene("Main"));
    ASSERT_TRUE(RunUntil(
        [this] {
            auto* s = ui().GetUI<UIGameLoading>();
            return s && s->finished && s->canvasGroup->interactable;
        },
        20.0f));
    Press(engine::KeyCode::Return);
    WaitPlaying(1);
    PassAtTheEndPoint();
    Tap(ui().GetUI<UISettlement>()->nextButton.Get());
    ASSERT_TRUE(RunUntil([this] { return ui().IsOpen<UIMessageBox>(); }, 10.0f));
    EXPECT_NE(ui().GetUI<UIMessageBox>()->_Txt_Message->text.find("Stage_1_2"), std::string::npos);
    RunSeconds(0.6f);
    EXPECT_TRUE(InState(StateNameDefine::Main));
    EXPECT_TRUE(ui().IsOpen<UIChoose>());
    EXPECT_NE(Stage().state(), StageState::Playing);
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    engine::AssetStore::Get().Clear();
    engine::AssetStore::Get().SetRoot(ROLLWORK_ASSETS_DIR);
}

}  // namespace
