// RandomExplodeMachinery: a set of pieces blown apart in random directions a moment after the ball
// touches the mechanism's volume; the pieces stay where they fell until the stage is built again.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/anim/Tween.h"
#include "engine/core/Ref.h"
#include "game/machinery/framework/BaseMachinery.h"

namespace engine {
class Transform;
}

namespace game {

class RandomExplodeMachinery : public BaseMachinery {
    ENGINE_COMPONENT(RandomExplodeMachinery)
public:
    float moveTime = 0.0f;
    float rotateTime = 0.0f;
    float durationTime = 0.0f;
    float distance = 0.0f;
    float rotate = 0.0f;
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
    std::vector<engine::Ref<engine::Transform>> movePList;
    std::vector<engine::Ref<engine::Transform>> rotatePList;
    std::vector<engine::Ref<engine::Transform>> moveTSList, rotateTSList;
    glm::vec3 rotateAngle{0.0f};
    float duration = 0.0f;
    engine::Tween tweener;
    std::vector<engine::Tween> tweenerList;

    void OnInit(PartManager* mgr, PartEntity* pe) override;
    void ResetAsync() override;
    void Clear() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void StartExplode(engine::Collider* collider);
};

}  // namespace game
