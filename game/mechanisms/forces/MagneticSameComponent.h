// MagneticSameComponent: a magnet that pulls the magnets of a shared group (masks with a common bit)
// that come into its zone towards itself.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "game/machinery/framework/BaseMachinery.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

namespace game {

class TriggerProxy;

class MagneticSameComponent : public BaseMachinery {
    ENGINE_COMPONENT(MagneticSameComponent)
public:
    engine::Ref<TriggerProxy> scopeDetection;  // the attraction zone
    float force = 0.5f;                        // pull towards this magnet
    int group = 1;                             // bit mask: magnets attract when masks share a bit

    void OnInit(PartManager* mgr, PartEntity* pe) override;
    void ResetAsync() override;
    void FixedUpdate() override;

    void OnScopeEnter(engine::Collider* other);
    void OnScopeExit(engine::Collider* other);
    const std::vector<engine::Ref<engine::Rigidbody>>& listMagnetic() const { return _listMagnetic; }

private:
    std::vector<engine::Ref<engine::Rigidbody>> _listMagnetic;
    bool _loggedCoincident = false;
};

}  // namespace game
