// LiftDoorMachinery: a door that slides open once, by `offset`, when it is pushed; a reset closes it.
#pragma once

#include <glm/vec3.hpp>

#include "engine/anim/Tween.h"
#include "engine/core/Ref.h"
#include "game/machinery/framework/UniversalMachinery.h"

namespace engine {
class Transform;
}

namespace game {

class LiftDoorMachinery : public UniversalMachinery {
    ENGINE_COMPONENT(LiftDoorMachinery)
public:
    glm::vec3 offset{0.0f, 1.0f, 0.0f};  // how far the door moves, local
    float openTime = 1.0f;               // seconds

    void OnInit(PartManager* mgr, PartEntity* pe) override;
    void ResetAsync() override;
    void Clear() override;
    void OnDestroy() override;
    void ButtonMachineryPush();

    bool isOpen() const { return _isOpen; }

private:
    engine::Ref<engine::Transform> door;  // "Door" under the instance
    glm::vec3 originPos{0.0f};
    bool _isOpen = false;
    engine::Tween doorTweener;
};

}  // namespace game
