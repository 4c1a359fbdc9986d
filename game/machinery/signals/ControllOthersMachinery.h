// ControllOthersMachinery: holds a set of bodies still from activation and lets them go (or holds
// them again) when the player rolls in once, or on open, close and push messages.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/machinery/framework/BaseMachinery.h"

namespace engine {
class Collider;
class GameObject;
class Rigidbody;
}  // namespace engine

namespace game {

class ControllOthersMachinery : public BaseMachinery {
    ENGINE_COMPONENT(ControllOthersMachinery)
public:
    std::vector<engine::Ref<engine::GameObject>> targetList;

    void OnInit(PartManager* mgr, PartEntity* pe) override;
    void Activate() override;
    void OnTriggerEnter(engine::Collider* other) override;

    void ButtonMachineryPush();
    void ButtonMachineryOpen();
    void ButtonMachineryClose();

    bool released() const { return isMotion; }

private:
    void Release();
    void HoldAll();

    std::vector<engine::Ref<engine::Rigidbody>> rigidbodyList;
    std::vector<bool> isMotionList;
    std::vector<engine::CollisionDetectionMode> modesList;
    bool isMotion = false;
};

}  // namespace game
