// KeepSwingMachinery: keeps a weight on a hinge swinging with constant mechanical energy. The
// hinge (a template matter) keeps it on its arc; this only adds speed along the mechanism's x axis:
// a swing stopped dead is kicked off again at once, one that lost energy regains it gradually.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "game/machinery/framework/UniversalMachinery.h"

namespace engine {
class Rigidbody;
class Transform;
}  // namespace engine

namespace game {

class KeepSwingMachinery : public UniversalMachinery {
    ENGINE_COMPONENT(KeepSwingMachinery)
public:
    // Set from the physics gravity when an instance is created.
    static inline float gravityMagnitude = 9.8f;
    // Each step makes up this share of the speed missing from the full energy.
    static constexpr float kMakeUpShare = 0.02f;

    void OnInit(PartManager* mgr, PartEntity* pe) override;
    void ResetAsync() override;
    void Activate() override;

    virtual float GetMaxPotentialHeight() = 0;
    virtual engine::Transform* GetSwingTransform() = 0;
    virtual void AddOriginVelocity();
    // The physics step of the swing; subclasses call it only while they swing.
    virtual void SwingStep();

    float fullEnergy() const { return _fullEnergy; }
    float initialHeight() const { return _initialHeight; }

protected:
    KeepSwingMachinery();
    engine::Rigidbody* swingBody() const;

private:
    float potentialHeight = 1.0f;
    engine::Ref<engine::Transform> swingTarget;
    engine::Ref<engine::Rigidbody> swingRigidbody;
    glm::vec3 initialDirection{1.0f, 0.0f, 0.0f};
    float _initialHeight = 0.0f;
    float _fullEnergy = 0.0f;
};

}  // namespace game
