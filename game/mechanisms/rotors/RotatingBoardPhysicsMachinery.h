// RotatingBoardPhysicsMachinery: a board held still until a push lets it go to physics with a
// shove along the mechanism's forward axis (a trapdoor that swings open on its hinge), once per
// reset.
#pragma once

#include "engine/core/Ref.h"
#include "game/machinery/framework/UniversalMachinery.h"

namespace engine {
class Rigidbody;
class Transform;
}  // namespace engine

namespace game {

class RotatingBoardPhysicsMachinery : public UniversalMachinery {
    ENGINE_COMPONENT(RotatingBoardPhysicsMachinery)
public:
    static constexpr float kReleaseForce = 250.0f;

    void OnInit(PartManager* mgr, PartEntity* pe) override;
    void ResetAsync() override;
    void ButtonMachineryPush();
    void CheckMachineryValid(MachineryReport& report) override;

    bool open() const { return machineryOpen; }

private:
    void Close();
    engine::Ref<engine::Transform> board;
    engine::Ref<engine::Rigidbody> boardRigidbody;
    bool machineryOpen = false;
};

}  // namespace game
