// StartPointEntity: the checkpoint of a part. The ball's first entry moves the checkpoint to this
// part and keeps an inactive copy of the arriving ball, from which resets remake the ball; a later
// entry only turns the camera to the start point's heading.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "game/ball/EBallType.h"

namespace engine {
class Transform;
class Collider;
}  // namespace engine

namespace game {

class BallEntity;
class PartEntity;

class StartPointEntity : public engine::Behaviour {
    ENGINE_COMPONENT(StartPointEntity)
public:
    EBallType ballType = EBallType::Wood;       // the kind made here when no copy is kept
    engine::MaterialPtr ballMaterial;           // given to a ball made here from its kind
    float rotateDuration = 0.5f;                // the camera's turn when this start point is reached
    engine::Ref<engine::Transform> _bornPoint;  // where the ball is placed; its yaw is the heading
    engine::Ref<engine::Transform> _Effect;
    bool clearBarrel = false;  // reaching it empties the barrel of spare balls

    PartEntity* parent = nullptr;  // set by the part

    glm::vec3 startPoint() const;
    float angleY() const;
    BallEntity* startBall() const;
    bool triggered() const { return _triggered; }

    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnDestroy() override;

private:
    engine::Transform* bornPoint() const;
    engine::Ref<BallEntity> _startBall;
    bool _triggered = false;
};

}  // namespace game
