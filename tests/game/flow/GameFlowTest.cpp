// The game from the player's side, headless: the main scene starts at the start screen, a tap
// goes into the first stage, the screens follow the stage's states, the joystick is steered with
// pointer events (the mouse is the finger), a failure shows its card and resets, and the end point
// passes the stage. Also direct play of a stage, which must read the player's archive first.
#include <gtest/gtest.h>

#include <filesystem>

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ball/BallController.h"
#include "game/ball/BallEntity.h"
#include "game/core/StateNameDefine.h"
#include "game/data/ArchiveFile.h"
#include "game/data/GameArchive.h"
#include "game/data/GameConfig.h"
#include "game/data/TalkConfig.h"
#include "game/frame/GameManager.h"
#include "game/frame/Launch.h"
#include "game/frame/State_Stage.h"
#include "game/machinery/framework/ResetMachineries.h"
#include "game/stage/ArticleManager.h"
#include "game/stage/StageEntry.h"
#include "game/stage/StageManager.h"
#include "game/ui/UIFailureReson.h"
#include "game/ui/UIGame.h"
#include "game/ui/UIGotoPlay.h"
#include "game/ui/UIJoyStick.h"
#include "game/ui/UILoading.h"
#include "game/ui/UIManager.h"
#include "tests/game/ui/UIFixture.h"

using namespace game;

namespace {

class GameFlowTest : public testsupport::UIFixture {
protected:
    StageManager& Stage() { return StageManager::inst(); }
    UIManager& ui() { return UIManager::inst(); }
    bool InState(const std::string& name) {
        return GameManager::inst().State && GameManager::inst().State->IsInState(name);
    }
    void WriteArchive(std::unordered_map<int, bool> stages) {
        std::filesystem::create_directories(GameArchive::FilePath().parent_path());
        testsupport::WriteFile(GameArchive::FilePath(), ArchiveFile::Format({}, stages, {}));
    }
    void StartMainScene() {
        ASSERT_TRUE(engine::SceneManager::LoadScene("Main"));
        bool ready = RunUntil(
            [this] {
                auto* s = ui().GetUI<UIGameLoading>();
                return s && s->canvasGroup->interactable;
            },
            20.0f);
        ASSERT_TRUE(ready) << "the start screen never became ready";
        EXPECT_TRUE(InState(StateNameDefine::Init));
    }
    static glm::vec2 CentreOf(engine::Component* c) {
        engine::UISystem::UpdateLayout();  // where the layout puts it now
        glm::vec2 corners[4];
        c->gameObject()->GetComponent<engine::RectTransform>()->GetScreenCorners(corners);
        return (corners[0] + corners[2]) * 0.5f;
    }
    glm::vec3 BallPosition() {
        BallEntity* ball = Stage().currentBall();
        return ball ? ball->transform()->position() : glm::vec3(0.0f);
    }
};

TEST_F(GameFlowTest, StartScreenTapFirstStageJoystickFailureResetAndTheEndPoint) {
    StartMainScene();
    EXPECT_TRUE(ui().IsOpen<UIGameLoading>());
    // A fresh install: the tap goes straight into the first stage.
    Script(Tap(0.0, {540.0f, 960.0f}));
    bool playing = RunUntil([this] { return Stage().state() == StageState::Playing; }, 20.0f);
    ASSERT_TRUE(playing) << "state " << static_cast<int>(Stage().state());
    EXPECT_TRUE(InState(StateNameDefine::Stage));
    ASSERT_TRUE(Stage().currentStage.has_value());
    EXPECT_EQ(Stage().currentStage->id, 1);
    RunSeconds(0.6f);  // the start screen and the loading cover fade out
    EXPECT_FALSE(ui().IsOpen<UIGameLoading>());
    EXPECT_FALSE(ui().IsOpen<UILoading>());
    EXPECT_TRUE(ui().IsOpen<UIGame>());
    EXPECT_TRUE(ui().IsOpen<UIJoyStick>());
    EXPECT_TRUE(ui().GetUI<UIGame>()->_Btn_Reset->gameObject()->activeSelf());

    // Steer with the mouse: press on the joystick's area and drag up the screen.
    glm::vec3 before = BallPosition();
    Script({Pointer(0.0, engine::PointerEventType::Down, {540.0f, 300.0f}),
            Pointer(0.05, engine::PointerEventType::Move, {540.0f, 450.0f}),
            Pointer(0.1, engine::PointerEventType::Move, {540.0f, 700.0f})});
    RunSeconds(0.3f);
    EXPECT_NEAR(glm::length(Stage().forceDirection), 1.0f, 1e-3f);
    RunSeconds(1.5f);
    glm::vec3 moved = BallPosition();
    EXPECT_GT(glm::length(glm::vec2(moved.x - before.x, moved.z - before.z)), 0.5f)
        << "the drag did not roll the ball";
    Script({Pointer(0.0, engine::PointerEventType::Up, {540.0f, 700.0f})});
    RunSeconds(0.1f);
    EXPECT_EQ(Stage().forceDirection, glm::vec2(0.0f));

    // A failure: the play screens close, the card shows for 3 s, then the part resets and the
    // HUD and joystick come back.
    Stage().prepareFailure = true;
    ASSERT_TRUE(Stage().Failure(FailureReason::Fall, std::string("fell")));
    EXPECT_FALSE(ui().IsOpen<UIGame>());
    EXPECT_FALSE(ui().IsOpen<UIJoyStick>());
    EXPECT_TRUE(ui().IsOpen<UIFailureReson>());
    RunSeconds(2.9f);
    EXPECT_EQ(Stage().state(), StageState::Failure);
    RunSeconds(0.6f);
    EXPECT_EQ(Stage().state(), StageState::Playing);
    EXPECT_FALSE(ui().IsOpen<UIFailureReson>());
    EXPECT_TRUE(ui().IsOpen<UIGame>());
    EXPECT_TRUE(ui().IsOpen<UIJoyStick>());

    // The HUD's restart button: the loading cover, and the reset on the next frame.
    Script(Tap(0.0, CentreOf(ui().GetUI<UIGame>()->_Btn_Reset.Get())));
    bool restarted = RunUntil(
        [this] { return Stage().failureCount[static_cast<int>(FailureReason::Restart)] == 1; }, 1.0f);
    ASSERT_TRUE(restarted);
    RunFrames(3);
    EXPECT_EQ(Stage().state(), StageState::Playing);

    // The end point passes the stage: the play screens close, the pass is recorded.
    engine::Transform* end = nullptr;
    for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
        if (engine::Transform* t = root->transform()->Find("EndPoint")) end = t;
    ASSERT_NE(end, nullptr);
    ASSERT_NE(Stage().currentBall(), nullptr);
    Stage().currentBall()->transform()->SetPosition(end->position() + glm::vec3(0.0f, 0.5f, 0.0f));
    bool passed = RunUntil([this] { return Stage().state() == StageState::Passed; }, 5.0f);
    ASSERT_TRUE(passed) << "state " << static_cast<int>(Stage().state());
    EXPECT_FALSE(ui().IsOpen<UIGame>());
    EXPECT_FALSE(ui().IsOpen<UIJoyStick>());
    EXPECT_TRUE(GameArchive::inst().IsStagePassed(1));
    RunSeconds(4.0f);  // nothing pending fails or resets the passed stage
    EXPECT_EQ(Stage().state(), StageState::Passed);
}

TEST_F(GameFlowTest, OnceTheFirstStageIsPassedTheTapOpensTheChapterChoice) {
    WriteArchive({{1, true}});
    StartMainScene();
    Script(Tap(0.0, {540.0f, 960.0f}));
    RunSeconds(0.5f);
    EXPECT_TRUE(InState(StateNameDefine::Main));
}

TEST_F(GameFlowTest, ATapBeforeLoadingHasFinishedDoesNothing) {
    ASSERT_TRUE(engine::SceneManager::LoadScene("Main"));
    RunFrames(2);
    ASSERT_TRUE(ui().IsOpen<UIGameLoading>());
    EXPECT_FALSE(ui().GetUI<UIGameLoading>()->finished);
    UIGameLoading* screen = ui().GetUI<UIGameLoading>();
    screen->OnTap();
    EXPECT_TRUE(ui().IsOpen<UIGameLoading>());
    EXPECT_TRUE(InState(StateNameDefine::Init));
}

class DirectPlayTest : public GameFlowTest {
protected:
    void Launch(int stageId) {
        ASSERT_TRUE(engine::SceneManager::LoadScene("Stage_1_1"));
        auto* entry = engine::GameObject::Create("StageLaunch");
        entry->SetActive(false);
        entry->AddComponent<game::Launch>()->stageID = stageId;
        entry->SetActive(true);
    }
};

// A stage id missing from the table: no loading text, the menu enabled, and the countdown before
// play, which starts play when it ends.
TEST_F(DirectPlayTest, AStageWithoutARecordCountsDownBeforePlay) {
    Launch(999);
    ASSERT_TRUE(RunUntil([this] { return Stage().state() == StageState::Loaded; }, 20.0f));
    EXPECT_TRUE(ui().IsOpen<UIGotoPlay>());
    EXPECT_TRUE(ui().IsOpen<UIGame>());
    EXPECT_TRUE(ui().GetUI<UIGame>()->_Btn_Reset->gameObject()->activeSelf());
    RunSeconds(3.0f);
    EXPECT_EQ(Stage().state(), StageState::Loaded);
    EXPECT_FALSE(ui().IsOpen<UIJoyStick>());
    RunSeconds(0.4f);
    EXPECT_EQ(Stage().state(), StageState::Playing);
    EXPECT_FALSE(ui().IsOpen<UIGotoPlay>());
    EXPECT_TRUE(ui().IsOpen<UIJoyStick>());
}

// A killing mechanism's warning is pending when the ball reaches the end: the stage passes and
// the warning never fails it.
TEST_F(DirectPlayTest, APassCancelsAPendingFailWarning) {
    Launch(1);
    ASSERT_TRUE(RunUntil([this] { return Stage().state() == StageState::Playing; }, 20.0f));
    ui().OpenUI<UIFailWarning>(EUILayer::Top, {FailureReason::Death, 1.0f, std::string("shot")});
    RunSeconds(0.5f);
    Stage().Passed();
    RunSeconds(2.0f);
    EXPECT_EQ(Stage().state(), StageState::Passed);
    EXPECT_EQ(Stage().failureCount[static_cast<int>(FailureReason::Death)], 0);
    EXPECT_FALSE(ui().IsOpen<UIFailWarning>());
}

// A switch to the current state changes nothing; playing a stage from the Stage state goes
// through Empty, which leaves it, and loads it afresh. (From the main scene: its entry component survives the
// reload.)
TEST_F(GameFlowTest, TheStageIsReenteredThroughEmpty) {
    StartMainScene();
    Script(Tap(0.0, {540.0f, 960.0f}));
    ASSERT_TRUE(RunUntil([this] { return Stage().state() == StageState::Playing; }, 20.0f));
    GameManager::inst().SwitchState(StateNameDefine::Stage);
    RunFrames(2);
    EXPECT_EQ(Stage().state(), StageState::Playing);
    Stage().Exit();
    ASSERT_TRUE(PlayStage({.stageId = 1}));
    EXPECT_TRUE(ui().IsOpen<UILoading>());
    ASSERT_TRUE(RunUntil([this] { return Stage().state() == StageState::Playing; }, 20.0f));
    EXPECT_TRUE(ui().IsOpen<UIGame>());
    EXPECT_TRUE(ui().IsOpen<UIJoyStick>());
}

// The keys still steer beside the joystick.
TEST_F(DirectPlayTest, TheArrowKeysPushTheBall) {
    Launch(1);
    ASSERT_TRUE(RunUntil([this] { return Stage().state() == StageState::Playing; }, 20.0f));
    glm::vec3 before = BallPosition();
    Script({engine::InputEvent::MakeKey(0.0, engine::KeyCode::UpArrow, true),
            engine::InputEvent::MakeKey(1.5, engine::KeyCode::UpArrow, false)});
    RunSeconds(0.5f);
    EXPECT_GT(glm::length(Stage().forceDirection), 0.5f);
    RunSeconds(1.2f);
    glm::vec3 after = BallPosition();
    EXPECT_GT(glm::length(glm::vec2(after.x - before.x, after.z - before.z)), 0.5f);
}

TEST_F(DirectPlayTest, TheHudKeepsItsMenuFlagCountsArticlesAndIgnoresButtonsDuringAFailure) {
    Launch(1);
    ASSERT_TRUE(RunUntil([this] { return Stage().state() == StageState::Playing; }, 20.0f));
    UIGame* hud = ui().GetUI<UIGame>();
    ASSERT_NE(hud, nullptr);
    ui().OpenUI<UIGame>(EUILayer::Layer1, {true});
    EXPECT_FALSE(hud->_Btn_Reset->gameObject()->activeSelf());
    ui().OpenUI<UIGame>(EUILayer::Layer1);  // as the settings screen reopens it: the flag stays
    EXPECT_FALSE(hud->_Btn_Reset->gameObject()->activeSelf());
    EXPECT_TRUE(hud->_Btn_Set->gameObject()->activeSelf());
    ui().OpenUI<UIGame>(EUILayer::Layer1, {false});

    // Articles: one used up takes no slot, the next with some left takes the first slot.
    ArticleManager* articles = Stage().articleManager();
    ASSERT_NE(articles, nullptr);
    articles->AddExist(7001, "Altas/HUD/icon_bomb", 3);
    articles->AddExist(7002, "Altas/HUD/icon_menu", 3);
    articles->Loot(nullptr, 7001, -1);
    articles->UseCount(nullptr, 7001, 1);
    for (int i = 0; i < 2; ++i) articles->Loot(nullptr, 7002, -1);
    hud->RefreshPropPanel();
    EXPECT_TRUE(hud->propParent->activeSelf());
    ASSERT_GE(hud->propImages.size(), 2u);
    EXPECT_TRUE(hud->propImages[0]->gameObject()->activeSelf());
    EXPECT_EQ(hud->propCounts[0]->text, "2");
    EXPECT_FALSE(hud->propImages[2]->gameObject()->activeSelf());

    // The buttons do nothing while a failure is under way.
    Stage().prepareFailure = true;
    hud->OnResetClicked();
    hud->OnSetClicked();
    EXPECT_EQ(Stage().failureCount[static_cast<int>(FailureReason::Restart)], 0);
    EXPECT_TRUE(ui().IsOpen<UIGame>());
    Stage().prepareFailure = false;

    // A bomb's countdown: shown, counting down each frame, hidden at 0.
    // Any mechanism stands for the bomb: the time bomb's own countdown comes through the hook.
    auto* bomb = engine::GameObject::Create("Bomb")->AddComponent<VisibleOnResetMachinery>();
    UIGame::BombSecondsLeft() = [](BaseMachinery*) { return std::optional<float>(0.5f); };
    Stage().BombChanged.Invoke(false, bomb);
    EXPECT_TRUE(hud->bombParent->activeSelf());
    EXPECT_EQ(hud->bomnText->text, "00:00.50");
    RunSeconds(0.25f);
    EXPECT_LT(hud->timer, 0.3f);
    RunSeconds(0.4f);
    EXPECT_FALSE(hud->bombParent->activeSelf());
    UIGame::BombSecondsLeft() = nullptr;
}

// Leaving during the pause before a reset: the pending reset never runs on the cleared stage.
TEST_F(DirectPlayTest, LeavingDuringTheFailurePauseRunsNoReset) {
    Launch(1);
    ASSERT_TRUE(RunUntil([this] { return Stage().state() == StageState::Playing; }, 20.0f));
    ASSERT_TRUE(Stage().Failure(FailureReason::Fall, std::string("fell")));
    RunSeconds(1.0f);
    engine::LogCapture log;
    Stage().Exit();
    RunSeconds(3.0f);
    EXPECT_EQ(Stage().state(), StageState::Exit);
    EXPECT_FALSE(log.Contains("Reset"));
}

// While a comic or a talk is told the joystick cannot push; both ended, the control is free again.
TEST_F(DirectPlayTest, StoryHooksPauseTheControlUntilTheyEnd) {
    Launch(1);
    ASSERT_TRUE(RunUntil([this] { return Stage().state() == StageState::Playing; }, 20.0f));
    auto* state = dynamic_cast<State_Stage*>(GameManager::inst().State->CurrentState());
    ASSERT_NE(state, nullptr);
    BallController& control = *Stage().ballController;
    EXPECT_TRUE(state->OnComicStart("Prologue"));
    TalkConfig talk;
    talk.TalkerType = {1};
    talk.TalkList = {20000};
    state->OnTalkStart(talk, 0.4f, true);
    EXPECT_TRUE(control.isPaused());
    EXPECT_FALSE(ui().GetUI<UIJoyStick>()->dragStarted);
    state->OnTalkEnd(true);
    EXPECT_TRUE(control.isPaused());
    state->OnComicEnd();
    EXPECT_FALSE(control.isPaused());
}

// Direct play (rollwork --stage N): the stage must read the archive before anything saves it.
TEST_F(GameFlowTest, DirectPlayReadsTheArchiveSoALaterSaveKeepsIt) {
    WriteArchive({{1, true}, {2, true}});
    ASSERT_TRUE(engine::SceneManager::LoadScene("Stage_1_1"));
    auto* entry = engine::GameObject::Create("StageLaunch");
    entry->SetActive(false);
    entry->AddComponent<Launch>()->stageID = 1;
    entry->SetActive(true);
    ASSERT_TRUE(RunUntil([this] { return Stage().state() == StageState::Playing; }, 20.0f));
    EXPECT_TRUE(GameArchive::inst().IsStagePassed(2));
    auto saved = GameArchive::inst().Save();
    ASSERT_TRUE(RunUntil([&] { return !saved->IsPending(); }, 5.0f));
    ArchiveMaps maps;
    ArchiveFile::Merge(testsupport::ReadFile(GameArchive::FilePath()), maps);
    EXPECT_TRUE(maps.stage[1]);
    EXPECT_TRUE(maps.stage[2]);
}

}  // namespace
