/*
 * Drives one play of a stage through its states. Enter records the stage and returns a routine
 * that loads the scene, builds the part and ball managers over its MapRoot and ends in Loaded;
 * Play then starts the controls, and Failure, Reset and a further Play make up another attempt,
 * until Passed or Exit. The managers and the stage root live only from InitManagers to
 * ClearManagers, so code that resumes after a wait has to test them again. State changes go
 * through SetState, which stores the new state before announcing it.
 */
#include "game/stage/StageManager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/app/MainLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/audio/AudioManager.h"
#include "game/ball/BallController.h"
#include "game/ball/BallEntity.h"
#include "game/ball/BallManager.h"
#include "game/ball/EditorJoyStick.h"
#include "game/camera/CameraController.h"
#include "game/camera/CameraManager.h"
#include "game/data/GameArchive.h"
#include "game/data/StageHooks.h"
#include "game/machinery/framework/BaseMachinery.h"
#include "game/machinery/framework/MachineryMessages.h"
#include "game/play/MachineryPart.h"
#include "game/play/PlayRandom.h"
#include "game/stage/PartEntity.h"
#include "game/stage/PartManager.h"
#include "game/stage/StageRoot.h"
#include "game/stage/StartPointEntity.h"

namespace game {

namespace {
// The floors below the stage reach the stage manager and the parts through these.
const bool kStageInstalled = [] {
    // Passed as functions, so the instance is looked up when one of them is called and not here,
    // during static initialisation.
    IStagePlay::Install([]() -> IStagePlay& { return StageManager::inst(); },
                        [] { return StageManager::HasInstance(); });
    MachineryPart::RemoveMachinery = [](PartEntity& part, BaseMachinery* m) { part.RemoveMachinery(m); };
    MachineryPart::ForceReset = [](PartEntity& part, BaseMachinery* m) { part.ForceReset(m); };
    return true;
}();
}  // namespace

StageManager::StageManager() : ballController(std::make_unique<BallController>()) {}

// Defined here and not in the header, because the unique_ptr members point to types that are only
// forward-declared there, and deleting them needs the full types.
StageManager::~StageManager() = default;

// ---- derived ----

BaseMachinery* StageManager::currentBomb() const {
    return _currentBomb.Get();
}

engine::Camera* StageManager::currentCamera() const {
    return CameraManager::HasInstance() ? CameraManager::inst().currentCamera() : nullptr;
}

CameraController* StageManager::cameraController() const {
    return CameraManager::HasInstance() ? CameraManager::inst().CameraController() : nullptr;
}

BallEntity* StageManager::currentBall() const {
    return ballManager ? ballManager->currentBall() : nullptr;
}

ArticleManager* StageManager::articleManager() const {
    return _partMgr ? &_partMgr->articleManager() : nullptr;
}

PartEntity* StageManager::currentPart() const {
    return _partMgr ? _partMgr->currentPart() : nullptr;
}

// Empty when there is no current part or the part has no start point. The kept ball inside the
// result may be null; the type and material then tell what to make.
std::optional<BallStartPoint> StageManager::currentStartPoint() const {
    PartEntity* part = currentPart();
    StartPointEntity* start = part ? part->startEntity() : nullptr;
    if (!start) return std::nullopt;
    return BallStartPoint{start->startBall(), start->ballType, start->ballMaterial, start->startPoint()};
}

engine::Transform* StageManager::bulletRoot() const {
    return _stageRoot ? _stageRoot->bulletRoot.Get() : nullptr;
}

double StageManager::durationPass() const {
    // The system clock can be adjusted during play, even backwards, so the unscaled engine time
    // serves as a second measure. With a wall span of 42.0 and an engine span of 42.5 the result
    // is 42.5.
    double wall = std::chrono::duration<double>(endTime - startTime).count();
    return std::max(wall, endTP2 - startTP2);
}

void StageManager::SetState(StageState state) {
    // Setting the state it already has announces nothing, so listeners see real changes only. The
    // new value is stored before the event, so a listener that asks for state() gets the new one.
    if (_state == state) return;
    _state = state;
    StateChanged.Invoke(state);
}

float StageManager::CurrentStartAngle() const {
    PartEntity* part = currentPart();
    StartPointEntity* start = part ? part->startEntity() : nullptr;
    return start ? start->angleY() : 0.0f;
}

// ---- the stage cycle ----

engine::Routine StageManager::Enter(const StageConfig* stage, bool nextStage, bool ready) {
    // The record is copied, so the routine that runs over later frames does not depend on the
    // caller's pointer.
    if (stage)
        currentStage = *stage;
    else
        currentStage.reset();
    enableNextStage = nextStage;
    sceneReady = ready;
    failureCount = {0, 0, 0, 0};
    // Every play of a stage draws the same random numbers, whatever was played before: the same
    // input gives the same play, and a replay repeats it.
    SeedPlayRandom(stage ? stage->id : 0);
    // And its fixed steps count from its entry, not from the boot: however many frames came
    // before, the same input plays the same.
    engine::MainLoop::Get().AlignFixedSteps();
    // Provisional stamps: Play(true) sets them again, so loading, comic and talk do not count as
    // playing time.
    startTime = endTime = Clock::now();
    startTP2 = endTP2 = engine::Time::unscaledTime;
    // Our own addition: a stage plays its loop (the music switch governs it; Exit stops it).
    AudioManager::inst().PlayBackgroundMusic("PlayLoop", true);
    // Everything above runs in the call itself; only the work that has to wait for frames or loads
    // is in the routine.
    return EnterRoutine();
}

engine::Routine StageManager::EnterRoutine() {
    SetState(StageState::Enter);
    // One frame lets the loading screen be drawn before the scene is loaded behind it.
    co_await engine::NextFrame{};

    // Scaled time stands still while the stage is built. Each early co_return before time is
    // released below must put the scale back to 1, or the game would stay frozen after the routine
    // has ended.
    engine::Time::timeScale = 0.0f;
    // Without a record, or with the scene loaded already, the active scene is taken as it is.
    if (currentStage && !sceneReady) {
        engine::AsyncOperationPtr load = engine::SceneManager::LoadSceneAsync(currentStage->scene);
        co_await load;
    }
    bool ready = false;
    try {
        ready = InitManagers();
    } catch (...) {
        // The routine reports the error and stops; the game must not stay frozen behind it.
        engine::Time::timeScale = 1.0f;
        throw;
    }
    if (!ready) {
        engine::Time::timeScale = 1.0f;
        co_return;
    }
    co_await engine::NextFrame{};

    // The stage may be left while it is still being entered: then entering stops.
    if (!_partMgr) {
        engine::Time::timeScale = 1.0f;
        co_return;
    }
    co_await _partMgr->InitAsync();
    // Tested again after the wait for the parts, since the stage may have been left during it.
    if (!ballManager) {
        engine::Time::timeScale = 1.0f;
        co_return;
    }
    co_await ballManager->InitAsync();
    if (!_partMgr || !ballManager) {
        engine::Time::timeScale = 1.0f;
        co_return;
    }

    BallEntity* ball = currentBall();
    // The ball is held still until the comic and the talk are over, although time runs again
    // before they start.
    if (ball) ball->SetStatic(true);
    float angle = CurrentStartAngle();
    if (CameraManager::HasInstance()) CameraManager::inst().Enter();
    if (CameraController* cam = cameraController()) {
        // The camera takes the start point's heading while time is still stopped, so play opens
        // already facing the right way.
        cam->Reset(angle);
        cam->SetEnabled(true);
    }
    engine::Time::timeScale = 1.0f;
    // One frame passes at normal speed before the loading screen is closed.
    co_await engine::NextFrame{};

    if (StageHooks::closeLoading) StageHooks::closeLoading();
    // Comic first, then talk, each waited for in turn. A hook that is not set, or that returns
    // nothing to wait on, is passed over.
    if (currentStage && !currentStage->comicName.empty() && StageHooks::startComic)
        if (auto wait = StageHooks::startComic(currentStage->comicName)) co_await wait;
    if (currentStage && currentStage->talkID > 0 && StageHooks::startTalk)
        if (auto wait = StageHooks::startTalk(currentStage->talkID, 0.4f, true)) co_await wait;
    // The stage may have been left while its comic or talk was told.
    if (!_partMgr || !ballManager) co_return;

    // Fetched afresh, because the pointer taken before the waits may no longer be the current
    // ball.
    if ((ball = currentBall())) ball->SetStatic(false);
    SetState(StageState::Loaded);
}

bool StageManager::InitManagers() {
    // A root left from an earlier stage means ClearManagers has not run; building over it would
    // mix two stages.
    if (_stageRoot) throw std::runtime_error("Stage unLoad unCompleted!");
    std::vector<engine::GameObject*> roots = engine::SceneManager::GetActiveScene().GetRootGameObjects();
    for (engine::GameObject* go : roots) {
        if (go->name() == "Skybox") {
            go->SetActive(true);
        } else if (go->name() == "MapRoot" && !_stageRoot) {
            // The root comes first because its constructor makes the BallRoot node that the ball
            // manager is given. Only the first MapRoot counts; later ones are passed over.
            _stageRoot = std::make_unique<StageRoot>(go);
            _partMgr = std::make_unique<PartManager>(_stageRoot->mapRoot.Get());
            ballManager = std::make_unique<BallManager>(_stageRoot->ballRoot.Get());
        }
    }
    if (!_stageRoot) {
        engine::Log::ErrorF("StageManager", "the scene '{}' has no MapRoot: nothing to play",
                            engine::SceneManager::GetActiveScene().name());
        return false;
    }
    return true;
}

// Used both for the first start and to go on after a Reset. Only afterLoaded restarts the clock:
// if an attempt fails at 40 seconds and Play(false) follows, the duration keeps counting from the
// first start.
void StageManager::Play(bool afterLoaded) {
    if (!_partMgr || !ballManager) {
        engine::Log::Warning("StageManager", "Play without an entered stage is ignored");
        return;
    }
    if (CameraManager::HasInstance()) CameraManager::inst().Start();
    if (CameraController* cam = cameraController()) cam->SetEnabled(true);
    ballController->Start();
    if (EditorJoyStick::useKeyboard) EditorJoyStick::inst().Start();
    _partMgr->Activate(afterLoaded);
    ballManager->Activate();
    if (afterLoaded) {
        startTime = endTime = Clock::now();
        startTP2 = endTP2 = engine::Time::unscaledTime;
    }
    SetState(StageState::Playing);
    // Cleared after the state change, so the last failure's reason and message are still there
    // while Playing is announced.
    lastFailureReason = FailureReason::Max__;
    lastFailureMessage.reset();
    // Start points ignore the ball while this is set, so it must be cleared for checkpoints to
    // work again.
    prepareFailure = false;
    // Sent last, when the parts and balls are active and the state is Playing, so mechanisms that
    // answer find the stage running.
    if (_stageRoot)
        if (engine::Transform* map = _stageRoot->mapRoot.Get())
            engine::BroadcastMessage(map->gameObject(), MachineryMessages::StageStart, engine::Value(),
                                     engine::SendMessageOptions::DontRequireReceiver);
}

bool StageManager::Failure(FailureReason reason, std::optional<std::string> messageText) {
    // Control stops even if the failure is refused below. A second failure in the same attempt
    // returns false and leaves the counts and the first reason as they are.
    StopControl();
    if (_state == StageState::Failure) return false;
    // A failure that arrives after the stage was passed or left (a delayed one still on its way)
    // must not turn a pass into a failure.
    if (_state == StageState::Passed || _state == StageState::Exit || _state == StageState::None)
        return false;
    int index = static_cast<int>(reason);
    // The bound keeps the index inside the four counters; a reason outside 0 to 3 still fails the
    // stage but is not counted.
    if (index >= 0 && index < 4) failureCount[static_cast<std::size_t>(index)] += 1;
    // Reason and message are stored before the state change, so its listeners can read them.
    lastFailureReason = reason;
    lastFailureMessage = std::move(messageText);
    prepareFailure = true;
    SetState(StageState::Failure);
    return true;
}

void StageManager::Reset() {
    if (!_partMgr || !ballManager) {
        engine::Log::Warning("StageManager", "Reset without an entered stage is ignored");
        return;
    }
    // Time stands still while part, balls and camera go back to the checkpoint, so no scaled time
    // passes between the steps. Control stays stopped until Play is called.
    engine::Time::timeScale = 0.0f;
    _partMgr->ResetCurrentPartAsync();
    _partMgr->LoadSnapshot();
    float angle = CurrentStartAngle();
    // Ball and camera get the same heading, read after the part has been reset.
    ballManager->Reset(angle);
    if (CameraManager::HasInstance()) CameraManager::inst().Reset();
    if (CameraController* cam = cameraController()) {
        cam->Reset(angle);
        cam->SetEnabled(true);
    }
    engine::Time::timeScale = 1.0f;
    SetState(StageState::Reset);
}

void StageManager::Passed() {
    // The end is stamped before the archive work, so saving does not lengthen the recorded time.
    endTime = Clock::now();
    endTP2 = engine::Time::unscaledTime;
    StopControl();
    // Only a play with a record whose scene was loaded by Enter reaches the archive. Debris goes
    // in before the pass itself, and both before the Passed state is announced.
    if (currentStage && !sceneReady) {
        GameArchive& archive = GameArchive::inst();
        if (ArticleManager* articles = articleManager())
            for (const auto& [id, record] : articles->articles())
                if (!record.remanentDebris.empty())
                    archive.ObtainDebrisOfArticle(id, record.remanentDebris, false);
        archive.StagePassed(currentStage->id, true);
    }
    SetState(StageState::Passed);
}

void StageManager::Exit() {
    StopControl();
    if (CameraManager::HasInstance()) CameraManager::inst().Exit();
    if (StageHooks::stopBackgroundMusic) StageHooks::stopBackgroundMusic();
    // Cleared before Exit is announced, so listeners find no part, ball or stage root left.
    ClearManagers();
    SetState(StageState::Exit);
}

// The stage root goes last, because the managers were built on its nodes. Each manager is cleared
// before it is released, and the empty root pointer lets InitManagers run for the next stage.
// Calling this with nothing built is harmless to the managers, as each is tested.
void StageManager::ClearManagers() {
    if (CameraController* cam = cameraController()) cam->Clear();
    if (_partMgr) _partMgr->Clear();
    _partMgr.reset();
    if (ballManager) ballManager->Clear();
    ballManager.reset();
    if (_stageRoot) _stageRoot->Clear();
    _stageRoot.reset();
    _currentBomb = nullptr;
}

void StageManager::StopControl() {
    ballController->Stop();
    // HasInstance is asked first, so that stopping does not create a joystick that was never used.
    if (EditorJoyStick::HasInstance()) EditorJoyStick::inst().Stop();
}

// ---- checkpoints ----

bool StageManager::MoveToPart(PartEntity* entity) {
    if (!_partMgr) return false;
    // Read before the move, which changes the manager's current part; PrepareToPart needs both to
    // tell whether the part really changed.
    PartEntity* lastPart = _partMgr->currentPart();
    if (!_partMgr->MoveToPart(entity)) return false;
    PrepareToPart(lastPart, _partMgr->currentPart());
    return true;
}

bool StageManager::MoveToNextPart() {
    if (!_partMgr) return false;
    PartEntity* lastPart = _partMgr->currentPart();
    if (!_partMgr->MoveToNextPart()) return false;
    // The talk is cut short and the old part's articles are handed in before PrepareToPart, so the
    // snapshot saved there comes after the hand-in.
    if (StageHooks::interruptTalk) StageHooks::interruptTalk();
    if (lastPart && StageHooks::handInPartArticles) StageHooks::handInPartArticles(*lastPart);
    PrepareToPart(lastPart, _partMgr->currentPart());
    return true;
}

void StageManager::PrepareToPart(PartEntity* lastPart, PartEntity* part) {
    StartPointEntity* start = part ? part->startEntity() : nullptr;
    // Moving to the part that is already current saves nothing and sends no leave or enter calls;
    // only the camera turns.
    if (lastPart != part) {
        // Saved before the leave and enter calls, so the snapshot that Reset loads holds the state
        // from before either of them ran.
        _partMgr->SaveSnapshot();
        if (lastPart) lastPart->OnPartLeave();
        if (part) part->OnPartEnter();
        if (ballManager) {
            // A start point that clears the barrel does so in place of saving the balls' snapshot.
            if (start && start->clearBarrel)
                ballManager->ClearBarrel();
            else
                ballManager->SaveSnapshot();
        }
    }
    if (start)
        if (CameraController* cam = cameraController()) cam->RotateTo(start->angleY(), start->rotateDuration);
}

// ---- balls ----

BallEntity* StageManager::SwitchBall(BallEntity* _ball, bool keepRotate) {
    return ballManager ? ballManager->SwitchBall(_ball, keepRotate) : nullptr;
}

BallEntity* StageManager::SwapBall(BallExchangerBase* _ballChanger, BallEntity* _ball) {
    return ballManager ? ballManager->SwapCurrentBall(_ballChanger, _ball) : nullptr;
}

// A null result means that no ball was left to take, and the stage has been asked to fail with the
// reason Used.
BallEntity* StageManager::ConsumeBall(float delay, std::optional<std::string> failureText) {
    BallEntity* ball = ballManager ? ballManager->ConsumeCurrentBall(delay) : nullptr;
    if (!ball) {
        // Failure sets this only when it accepts, so setting it here makes start points ignore the
        // ball even if the failure is refused.
        prepareFailure = true;
        Failure(FailureReason::Used, std::move(failureText));
    }
    return ball;
}

void StageManager::EndConsumeBall(BallExchangerBase* _exchanger, BallEntity* _ball) {
    if (ballManager) ballManager->EndConsumeBall(_exchanger, _ball);
}

void StageManager::EndTrapBall(BallExchangerBase* _exchanger) {
    if (ballManager) ballManager->AddBarrel(_exchanger);
}

// ---- bomb countdown ----

void StageManager::StartBombTimer(BaseMachinery* bomb) {
    // Starting B while A runs stops A's countdown through the hook, announces (true, B), makes B
    // current and announces (false, B). Starting the bomb that is already current does nothing, so
    // its countdown is not begun again.
    BaseMachinery* current = _currentBomb.Get();
    if (bomb == current) return;
    if (current) {
        if (StageHooks::stopBombCountdown) StageHooks::stopBombCountdown(current);
        BombChanged.Invoke(true, bomb);
    }
    _currentBomb = bomb;
    BombChanged.Invoke(false, bomb);
}

void StageManager::StopBombTimer(BaseMachinery* bomb) {
    // Only the current bomb can end the countdown; a late stop from a bomb already replaced is
    // ignored and leaves the new one running.
    if (!bomb || bomb != _currentBomb.Get()) return;
    _currentBomb = nullptr;
    BombChanged.Invoke(true, bomb);
}

void StageManager::BoardcastMessageToMachinery(const std::string& methodName, const engine::Value& parameter,
                                               engine::SendMessageOptions options) {
    if (_partMgr) _partMgr->BoardcastMessageToMachinery(methodName, parameter, options);
}

}  // namespace game
