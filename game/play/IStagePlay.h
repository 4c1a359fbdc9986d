// IStagePlay: what the ball, the camera and the mechanisms' framework know of the stage being
// played. They sit on a floor below the stage, so they reach the stage manager, its one
// implementation, through this; the stage floor installs it when its library loads. Its state
// changes reach them as the StateChanged event they subscribe to.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Value.h"
#include "engine/scene/Messages.h"
#include "engine/ui/UIEvent.h"
#include "game/ball/EBallType.h"
#include "game/play/StageState.h"

namespace engine {
class Camera;
class Material;
class Transform;
}  // namespace engine

namespace game {

class BallController;
class BallEntity;
class CameraController;

// The start point of the current part, as the ball manager makes a ball at it.
struct BallStartPoint {
    BallEntity* startBall = nullptr;  // a ball kept at the start point to copy, or null
    EBallType ballType = EBallType::Wood;
    std::shared_ptr<engine::Material> ballMaterial;
    glm::vec3 position{0.0f};  // where the ball is placed
};

class IStagePlay {
public:
    // The stage manager, made on first use; HasInstance tells whether it is there.
    static IStagePlay& inst();
    static bool HasInstance();
    // Called once by the stage floor when it loads.
    static void Install(IStagePlay& (*instance)(), bool (*exists)());

    glm::vec2 forceDirection{0.0f, 0.0f};  // the player's push
    float forceAngle = 0.0f;               // its direction on the screen, radians
    engine::UIEvent<StageState> StateChanged;

    virtual engine::Camera* currentCamera() const = 0;
    virtual CameraController* cameraController() const = 0;
    virtual BallEntity* currentBall() const = 0;
    virtual BallController* currentBallController() const = 0;
    // The current part's start point; none when there is no current part or it has none.
    virtual std::optional<BallStartPoint> currentStartPoint() const = 0;
    // Where shots and alerts are placed; null when no stage stands.
    virtual engine::Transform* bulletRoot() const = 0;
    virtual void BoardcastMessageToMachinery(const std::string& methodName, const engine::Value& parameter,
                                             engine::SendMessageOptions options) = 0;

protected:
    IStagePlay() = default;
    virtual ~IStagePlay() = default;
};

}  // namespace game
