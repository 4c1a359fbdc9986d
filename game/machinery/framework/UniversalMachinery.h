// UniversalMachinery: the base of mechanisms that own a movable instance object. The instance is
// held kinematic until its part is set up, its transforms are saved at initialisation and put back
// at every reset, and it is shown on activation.
#pragma once

#include "engine/core/Ref.h"
#include "game/machinery/framework/BaseMachinery.h"

namespace engine {
class GameObject;
}

namespace game {

class UniversalMachinery : public BaseMachinery {
    ENGINE_COMPONENT(UniversalMachinery)
public:
    bool activedImmediately = false;  // shown while initialised or reset, before activation
    engine::Ref<engine::GameObject> machineryInstance;

    void Start() override;
    void OnInit(PartManager* mgr, PartEntity* pe) override;
    void ResetAsync() override;
    void Activate() override;
    void Clear() override;

    bool templateKinematic() const { return rigidKinematic; }

protected:
    UniversalMachinery() = default;

private:
    // Remembers the instance body's template kinematic flag and holds the body kinematic.
    void HoldInstance();
    bool rigidKinematic = false;
    bool _held = false;
};

}  // namespace game
