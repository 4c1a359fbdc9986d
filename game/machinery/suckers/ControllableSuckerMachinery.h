// ControllableSuckerMachinery: a sucker crane the player steers by rolling the ball onto six
// direction pads; its head grabs what enters it, drops it on a push, and casts a shadow marker on
// what lies below.
#pragma once

#include <array>

#include <glm/vec3.hpp>

#include "engine/anim/Tween.h"
#include "engine/core/Ref.h"
#include "game/machinery/framework/UniversalMachinery.h"
#include "game/machinery/suckers/SuckerHold.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine

namespace game {

class TriggerProxy;

class ControllableSuckerMachinery : public UniversalMachinery {
    ENGINE_COMPONENT(ControllableSuckerMachinery)
public:
    engine::Ref<engine::Transform> targetTS;   // the head
    float moveDistance = 0.02f;                // per physics step
    engine::Ref<engine::Transform> targetPos;  // grab point and origin of the shadow ray
    engine::Ref<engine::Transform> _Shadow;
    float minX = -5.0f, maxX = 5.0f;
    float minY = 4.0f, maxY = 10.0f;
    float minZ = -5.0f, maxZ = 5.0f;

    enum Pad { Forward, Backward, Left, Right, Up, Down, PadCount };

    void OnInit(PartManager* mgr, PartEntity* pe) override;
    void Activate() override;
    void ResetAsync() override;
    void Clear() override;
    void CheckMachineryValid(MachineryReport& report) override;
    void FixedUpdate() override;

    void ButtonMachineryPush();

    bool holding() const { return hold.holding(); }
    engine::GameObject* objective() const { return hold.objective.Get(); }
    // One step of a pad the player stays on (public for the tools that drive the crane).
    void MovePad(Pad pad);

private:
    void Entered(engine::Collider* other);
    void CastShadow();
    static const char* PadName(Pad pad);

    engine::Ref<TriggerProxy> _triggerProxy;
    std::array<engine::Ref<TriggerProxy>, PadCount> pads;
    SuckerHold hold;
    engine::Tween tweenerAdsorb;
    glm::vec3 shadowPos{0.0f};
};

}  // namespace game
