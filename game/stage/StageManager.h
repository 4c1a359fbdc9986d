// StageManager: runs the stage being played. Enters it (scene, map, parts, balls, camera, opening
// comic and talk), starts play, takes failures and counts them by reason, resets the current part
// to its checkpoint, moves the checkpoint, passes the stage and leaves it. Every change of its state
// is announced by StateChanged; the Stage game state answers with the screens and the calls that
// continue the cycle. Mechanisms reach the balls, the bomb countdown and each other through it.
#pragma once

#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Value.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Messages.h"
#include "engine/ui/UIEvent.h"
#include "game/core/SingletonTemplate.h"
#include "game/data/StageConfig.h"
#include "game/play/IStagePlay.h"
#include "game/play/StageState.h"

namespace engine {
class Camera;
}

namespace game {

class ArticleManager;
class BallController;
class BallEntity;
class BallExchangerBase;
class BallManager;
class BaseMachinery;
class CameraController;
class PartEntity;
class PartManager;
class StageRoot;

class StageManager : public SingletonTemplate<StageManager>, public IStagePlay {
public:
    using Clock = std::chrono::system_clock;

    std::optional<StageConfig> currentStage;  // none when played without a record
    bool enableNextStage = false;
    bool sceneReady = false;  // the scene was loaded already (direct play): never recorded
    // forceDirection, forceAngle (the player's push) and StateChanged come with IStagePlay.
    std::unique_ptr<BallManager> ballManager;
    std::unique_ptr<BallController> ballController;
    FailureReason lastFailureReason = FailureReason::Max__;
    std::optional<std::string> lastFailureMessage;
    bool prepareFailure = false;
    std::array<int, 4> failureCount{0, 0, 0, 0};
    // (removed, bomb): both notifications carry the new bomb.
    engine::UIEvent<bool, BaseMachinery*> BombChanged;
    Clock::time_point startTime{}, endTime{};
    double startTP2 = 0.0, endTP2 = 0.0;

    StageState state() const { return _state; }
    BaseMachinery* currentBomb() const;
    engine::Camera* currentCamera() const override;
    CameraController* cameraController() const override;
    BallEntity* currentBall() const override;
    BallController* currentBallController() const override { return ballController.get(); }
    std::optional<BallStartPoint> currentStartPoint() const override;
    engine::Transform* bulletRoot() const override;
    ArticleManager* articleManager() const;
    PartEntity* currentPart() const;
    PartManager* partManager() const { return _partMgr.get(); }
    StageRoot* stageRoot() const { return _stageRoot.get(); }
    // Seconds: the larger of the wall-clock and the unscaled-time spans.
    double durationPass() const;

    // Stage cycle.
    engine::Routine Enter(const StageConfig* stage, bool nextStage, bool sceneReady);
    void Play(bool afterLoaded);
    void Passed();
    bool Failure(FailureReason reason, std::optional<std::string> messageText);
    void Restart() { Failure(FailureReason::Restart, std::nullopt); }
    void Reset();
    void Exit();
    void StopControl();

    // Checkpoints.
    bool MoveToPart(PartEntity* entity);
    bool MoveToNextPart();

    // Balls.
    BallEntity* SwitchBall(BallEntity* _ball, bool keepRotate);
    BallEntity* SwapBall(BallExchangerBase* _ballChanger, BallEntity* _ball);
    BallEntity* ConsumeBall(float delay, std::optional<std::string> failureText);
    void EndConsumeBall(BallExchangerBase* _exchanger, BallEntity* _ball);
    void EndTrapBall(BallExchangerBase* _exchanger);

    // Bomb countdown.
    void StartBombTimer(BaseMachinery* bomb);
    void StopBombTimer(BaseMachinery* bomb);

    void BoardcastMessageToMachinery(const std::string& methodName, const engine::Value& parameter,
                                     engine::SendMessageOptions options) override;

    // The singleton's own (IStagePlay has the same names for the floors below).
    using SingletonTemplate<StageManager>::inst;
    using SingletonTemplate<StageManager>::HasInstance;

private:
    friend class SingletonTemplate<StageManager>;
    StageManager();
    ~StageManager();

    void SetState(StageState state);
    // Finds the map and builds the managers; false when there is nothing to play.
    bool InitManagers();
    engine::Routine EnterRoutine();
    void PrepareToPart(PartEntity* lastPart, PartEntity* currentPart);
    float CurrentStartAngle() const;
    void ClearManagers();

    StageState _state = StageState::None;
    std::unique_ptr<StageRoot> _stageRoot;
    std::unique_ptr<PartManager> _partMgr;
    engine::Ref<BaseMachinery> _currentBomb;
};

}  // namespace game
