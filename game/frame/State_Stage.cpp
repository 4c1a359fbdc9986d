#include "game/frame/State_Stage.h"

#include <fmt/format.h>

#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeInfo.h"
#include "game/ball/BallController.h"
#include "game/ball/BallEntity.h"
#include "game/ball/BallManager.h"
#include "game/camera/CameraManager.h"
#include "game/data/GameConfig.h"
#include "game/data/LanguageManager.h"
#include "game/data/StageHooks.h"
#include "game/data/TalkConfig.h"
#include "game/frame/GameManager.h"
#include "game/frame/State_Init.h"
#include "game/machinery/story/ToolsChooseMachinery.h"
#include "game/rating/RatingManager.h"
#include "game/stage/StageManager.h"
#include "game/story/ComicManager.h"
#include "game/story/TalkManager.h"
#include "game/timing/TimerManager.h"
#include "game/ui/GuideScreenHooks.h"
#include "game/ui/TextFormat.h"
#include "game/ui/UIFailureReson.h"
#include "game/ui/UIGame.h"
#include "game/ui/UIGotoPlay.h"
#include "game/ui/UIJoyStick.h"
#include "game/ui/UILoading.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIMessageBox.h"
#include "game/ui/UISettlement.h"
#include "game/ui/UITips.h"
#include "game/ui/UITools.h"

namespace game {

namespace {
void OpenStoryScreen(const char* className, const UIArgs& args);
}

void State_Stage::Enter(const std::vector<engine::Value>&) {
    StageEntry entry = _entry;
    _entry = StageEntry{};
    _loading = GameManager::inst().StartRoutine(Load(entry));
}

engine::Routine State_Stage::Load(StageEntry entry) {
    engine::Physics::autoSimulation = false;
    if (engine::GameObject* camera = CameraManager::inst().CameraObject())
        camera->transform()->SetPosition({0.0f, -5000.0f, 5000.0f});
    co_await GameConfig::inst().LoadAsync();
    // A stage played directly never passed the start screen: read the archive first, or the first
    // save would replace the player's archive with an empty one.
    co_await ArchiveLoading::inst().EnsureLoaded();

    stageConfig = GameConfig::inst().FindStage(entry.stageId);
    // A killing mechanism warns through the failure card, which fails the part when its delay ends.
    StageHooks::showFailWarning = [](int reason, float delay, const std::string& text) {
        return UIManager::inst().OpenUI<UIFailWarning>(
                   EUILayer::Top, {static_cast<FailureReason>(reason), delay, text}) != nullptr;
    };
    InstallStoryHooks();
    GuideScreenHooks::Install();
    _stateChangedId =
        StageManager::inst().StateChanged.AddListener([this](StageState s) { OnStageStateChanged(s); });
    co_await StageManager::inst().Enter(stageConfig, entry.enableNextStage, entry.directPlay);

    engine::Physics::autoSimulation = true;
    // Entering stops short of Loaded when there was nothing to play: no record and no scene, or a
    // scene that is missing or broken. The player is told and taken back to the chapter screen
    // rather than left on the loading cover.
    if (StageManager::inst().state() == StageState::Enter) {
        std::string reason = !stageConfig
                                 ? fmt::format("stage {} is not in the stage table", entry.stageId)
                                 : fmt::format("the scene '{}' is missing or broken", stageConfig->scene);
        FailToLoad(reason);
    }
}

void State_Stage::FailToLoad(const std::string& reason) {
    engine::Log::ErrorF("Stage", "could not enter the stage: {}", reason);
    UIManager::inst().CloseUI<UILoading>();
    StageManager::inst().Exit();
    LanguageManager& words = LanguageManager::inst();
    UIMessageBox::Show(FormatWord(static_cast<int>(LanguageDefine::Names::StageLoadFailed), {reason}),
                       words.GetText(LanguageDefine::Names::OK), nullptr);
    // Left from a timer, not from inside this state's own loading routine, which leaving stops.
    TimerManager::inst().Once(ETimerProvider::Update, 0.0f,
                              [] { GameManager::inst().SwitchState(StateNameDefine::Main); });
}

void State_Stage::Exit() {
    _loading.Stop();
    StopResetTimer();
    if (_stateChangedId) StageManager::inst().StateChanged.RemoveListener(_stateChangedId);
    _stateChangedId = 0;
    ClearStoryHooks();
    GuideScreenHooks::Clear();
    engine::Physics::autoSimulation = true;
    engine::AssetStore::Get().UnloadUnused();
}

void State_Stage::StopResetTimer() {
    if (_resetTimer) _resetTimer->Stop();
    _resetTimer.reset();
}

void State_Stage::OnStageStateChanged(StageState state) {
    StageManager& stage = StageManager::inst();
    UIManager& ui = UIManager::inst();
    switch (state) {
        case StageState::Enter: {
            ui.CloseUI<UITips>();
            UIArgs args;
            if (stageConfig)
                args.push_back(LanguageManager::inst().GetText(stageConfig->description));
            else
                args.push_back(std::any());
            ui.OpenUI<UILoading>(EUILayer::System, args);
            RatingManager::inst().Reset();
            break;
        }
        case StageState::Loaded:
            ui.CloseUI<UILoading>();
            ui.OpenUI<UIGame>(EUILayer::Layer1, {stageConfig ? stageConfig->disableMenu : false});
            // With a countdown, the countdown screen calls Play(true) when it ends.
            if (!stageConfig || stageConfig->countdown)
                ui.OpenUI<UIGotoPlay>(EUILayer::System);
            else
                stage.Play(true);
            break;
        case StageState::Playing:
            ui.OpenUI<UIJoyStick>(EUILayer::Bottom);
            break;
        case StageState::Failure: {
            ui.CloseUI<UITips>();
            ui.CloseUI<UIJoyStick>();
            ui.CloseUI<UIGame>();
            bool restart = stage.lastFailureReason == FailureReason::Restart;
            if (restart)
                ui.OpenUI<UILoading>(EUILayer::System);
            else
                ui.OpenUI<UIFailureReson>(EUILayer::Top);
            StopResetTimer();
            _resetTimer = TimerManager::inst().Once(ETimerProvider::Update, restart ? 0.0f : 3.0f, [] {
                StageManager& sm = StageManager::inst();
                // Passed or left meanwhile: a reset now would undo the pass or touch a cleared stage.
                if (sm.state() == StageState::Failure) sm.Reset();
            });
            break;
        }
        case StageState::Reset:
            ui.CloseUI<UIFailureReson>();
            ui.CloseUI<UILoading>();
            ui.CloseUI<UITips>();
            ui.OpenUI<UIJoyStick>(EUILayer::Bottom);
            ui.OpenUI<UIGame>(EUILayer::Layer1);
            stage.Play(false);
            break;
        case StageState::Passed:
            StopResetTimer();
            ui.CloseUI<UIJoyStick>();
            ui.CloseUI<UIGame>();
            ui.CloseUI<UITips>();
            // A pass during the pause before a reset: the failure is over, and a pending warning
            // must not fail the passed stage.
            ui.CloseUI<UIFailureReson>();
            ui.CloseUI<UIFailWarning>();
            // The end talk (when the stage has one) settles once it ends; one that cannot start
            // (no such talk, a talk still running) settles at once rather than never.
            if (stageConfig && stageConfig->endTalk > 0 && !StageHooks::skipStory) {
                _endTalkRunning = true;
                if (TalkManager::inst().StartTalk(stageConfig->endTalk, 0.4f, true,
                                                  [this](bool interrupt) { OnStagePassedSettle(interrupt); }))
                    break;
                _endTalkRunning = false;
            }
            OnStagePassedSettle(false);
            break;
        case StageState::Exit:
            StopResetTimer();
            ui.CloseUI<UITips>();
            ui.CloseUI<UIFailWarning>();
            break;
        default:
            break;
    }
}

void State_Stage::OnStagePassedSettle(bool) {
    _endTalkRunning = false;
    // An end talk cut short by leaving the stage settles nothing.
    if (StageManager::inst().state() != StageState::Passed) return;
    if (stageConfig && stageConfig->skipSettle) {
        StageManager::inst().Exit();
        GameManager::inst().SwitchState(StateNameDefine::Main);
        return;
    }
    StageManager& stage = StageManager::inst();
    RatingManager& rating = RatingManager::inst();
    // The score counts whole seconds, cut toward zero (the settlement screen rounds them).
    int completeTime = static_cast<int>(stage.durationPass());
    rating.CalTimeScore(stageConfig ? stageConfig->perfectTime : StageConfig::kDefaultPerfectTime,
                        completeTime,
                        stageConfig ? stageConfig->perRemoveScore : StageConfig::kDefaultPerRemoveScore);
    // Every failure reason costs points, a restart included.
    int failures = 0;
    for (int n : stage.failureCount) failures += n;
    rating.CalFailedScore(failures);
    UIManager::inst().OpenUI<UISettlement>(EUILayer::Layer3, {rating.Rating(), stage.enableNextStage});
}

}  // namespace game

namespace game {

namespace {
// The story screens are opened by their class names, so this state does not depend on their code.
void OpenStoryScreen(const char* className, const UIArgs& args) {
    if (!engine::TypeRegistry::Find(className)) {
        engine::Log::WarningF("UI", "No story screen {}", className);
        return;
    }
    try {
        UIManager::inst().OpenUI(std::string(className), EUILayer::Guide, args);
    } catch (const std::exception& e) {
        engine::Log::ErrorF("UI", "{}", e.what());
    }
}
void FreezeBall(bool frozen) {
    StageManager& stage = StageManager::inst();
    if (stage.ballController) {
        if (frozen)
            stage.ballController->pauseControl();
        else
            stage.ballController->resumeControl();
    }
    if (stage.ballManager)
        if (BallEntity* ball = stage.ballManager->currentBall()) ball->SetStatic(frozen);
}
}  // namespace

void State_Stage::FreezeForStory(bool& pausedBy, bool frozen) {
    if (pausedBy == frozen) return;
    pausedBy = frozen;
    FreezeBall(frozen);
}

void State_Stage::InstallStoryHooks() {
    _pausedByTalk = _pausedByComic = false;
    TalkManager& talks = TalkManager::inst();
    talks.TalkStart = [this](const TalkConfig& config, float speed, bool blur) {
        OnTalkStart(config, speed, blur);
    };
    talks.TalkEnd = [this](bool interrupt) { OnTalkEnd(interrupt); };
    ComicManager& comics = ComicManager::inst();
    comics.ComicStart = [this](const std::string& name) { return OnComicStart(name); };
    comics.ComicEnd = [this] { OnComicEnd(); };
    // The loading cover goes before the opening comic and talk, or they would play behind it.
    StageHooks::closeLoading = [] { UIManager::inst().CloseUI<UILoading>(); };
    StageHooks::interruptTalk = [] { TalkManager::inst().InterruptTalk(); };
    StageHooks::showTip = [](float fadeTime, const std::string& text, std::function<void()> finished) {
        if (UITips* tips = UIManager::inst().OpenUI<UITips>(EUILayer::Top, {fadeTime, text}))
            tips->OnFinished = std::move(finished);
    };
    StageHooks::closeTip = [] { UIManager::inst().CloseUI<UITips>(); };
    StageHooks::openToolsPanel = [](BaseMachinery* m, bool single, bool staticBall) {
        auto* tools = dynamic_cast<ToolsChooseMachinery*>(m);
        if (!tools) return;
        // The panel reads its two flags from their text form.
        UIManager::inst().OpenUI<UITools>(EUILayer::Layer3, {tools, std::string(single ? "True" : "False"),
                                                             std::string(staticBall ? "True" : "False")});
    };
    StageHooks::closeToolsPanel = [] { UIManager::inst().CloseUI<UITools>(); };
    StageHooks::handInPartArticles = [](PartEntity& lastPart) { HandInPartArticles(lastPart); };
    // Runs with nobody to tap tell no story: no talk nor aside waits for a tap there.
    if (StageHooks::skipStory) return;
    // An aside a tip opens pauses nothing, so its end resumes nothing (see FreezeForStory).
    StageHooks::showAside = [](int textId) { OpenStoryScreen("UIAside", {textId, 0.1f, false}); };
    StageHooks::startMachineryTalk = [](int talkId, float speed, bool blur, std::function<void(bool)> end) {
        return TalkManager::inst().StartTalk(talkId, speed, blur, std::move(end));
    };
    StageHooks::startComic = [](const std::string& name) {
        return ComicManager::inst().StartComicAsync(name);
    };
    StageHooks::startTalk = [](int talkId, float speed, bool blur) {
        return TalkManager::inst().StartTalkAsync(talkId, speed, blur);
    };
}

void State_Stage::ClearStoryHooks() {
    TalkManager& talks = TalkManager::inst();
    // A story still told when the stage is left ends here: its screens close, and nothing calls
    // back into a state that has gone.
    if (_endTalkRunning) talks.CurrentEnd = nullptr;
    _endTalkRunning = false;
    if (talks.running()) talks.InterruptTalk();
    UIManager::inst().CloseUI(std::string("UITalk"));
    UIManager::inst().CloseUI(std::string("UIAside"));
    UIManager::inst().CloseUI(std::string("UIComic"));
    talks.TalkStart = nullptr;
    talks.TalkEnd = nullptr;
    ComicManager& comics = ComicManager::inst();
    comics.ComicStart = nullptr;
    comics.ComicEnd = nullptr;
    StageHooks::startComic = nullptr;
    StageHooks::startTalk = nullptr;
    StageHooks::interruptTalk = nullptr;
    StageHooks::closeLoading = nullptr;
    StageHooks::showTip = nullptr;
    StageHooks::closeTip = nullptr;
    StageHooks::openToolsPanel = nullptr;
    StageHooks::closeToolsPanel = nullptr;
    StageHooks::handInPartArticles = nullptr;
    UIManager::inst().CloseUI<UITools>();
    StageHooks::showAside = nullptr;
    StageHooks::startMachineryTalk = nullptr;
    _pausedByTalk = _pausedByComic = false;
}

bool State_Stage::OnComicStart(const std::string& name) {
    FreezeForStory(_pausedByComic, true);
    OpenStoryScreen("UIComic", {name});
    return true;
}

void State_Stage::OnComicEnd() {
    UIManager::inst().CloseUI(std::string("UIComic"));
    FreezeForStory(_pausedByComic, false);
}

void State_Stage::OnTalkStart(const TalkConfig& config, float speed, bool blur) {
    FreezeForStory(_pausedByTalk, true);
    if (config.IsAside())
        OpenStoryScreen("UIAside", {config.TalkList.empty() ? 0 : config.TalkList.front(), speed, true});
    else
        OpenStoryScreen("UITalk", {&config, speed, blur});
}

void State_Stage::OnTalkEnd(bool interrupt) {
    if (interrupt) {
        UIManager::inst().CloseUI(std::string("UITalk"));
        UIManager::inst().CloseUI(std::string("UIAside"));
    }
    FreezeForStory(_pausedByTalk, false);
}

}  // namespace game
