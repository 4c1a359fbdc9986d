// AutoDropMachinery: an object that dips when the player rolls onto it and drops a second later.
// A reset puts it back where it stood, so a route across it never finds it gone.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/anim/Tween.h"
#include "engine/core/Ref.h"
#include "game/machinery/framework/BaseMachinery.h"

namespace engine {
class BoxCollider;
class Collider;
class Rigidbody;
class Transform;
}  // namespace engine

namespace game {

class AutoDropMachinery : public BaseMachinery {
    ENGINE_COMPONENT(AutoDropMachinery)
public:
    engine::Ref<engine::Transform> targetTS;  // the object that drops

    void OnInit(PartManager* mgr, PartEntity* pe) override;
    void Activate() override;
    void ResetAsync() override;
    void CheckMachineryValid(MachineryReport& report) override;
    void OnTriggerEnter(engine::Collider* other) override;

    bool dropped() const { return _dropped; }

private:
    void SetOwnCollider(bool on);

    engine::Ref<engine::Rigidbody> targetRB;
    float targetPosY = 0.0f;
    float offsetY = 0.0f;
    glm::vec3 foundPosition{0.0f};
    glm::quat foundRotation{1.0f, 0.0f, 0.0f, 0.0f};
    TimerHandle fallTimer;
    bool _dropped = false;
    engine::Tween dip;
};

}  // namespace game
