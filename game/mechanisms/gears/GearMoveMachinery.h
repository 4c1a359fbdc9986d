// GearMoveMachinery: a rack that slides its instance along a line by what its driver turned
// (pi^2 units per full turn), between two distances.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "game/machinery/framework/UniversalMachinery.h"
#include "game/mechanisms/gears/RotateSampler.h"

namespace engine {
class Rigidbody;
}

namespace game {

class GearMoveMachinery : public UniversalMachinery {
    ENGINE_COMPONENT(GearMoveMachinery)
public:
    RotateSampler sampler;
    glm::vec3 velocity{0.0f, 1.0f, 0.0f};  // direction of travel in the instance's parent space
    float gearRadius = 1.0f;               // not used by the logic
    float minDistance = 0.0f;
    float maxDistance = 1.0f;

    void OnInit(PartManager* mgr, PartEntity* pe) override;
    void Activate() override;
    void ResetAsync() override;
    void FixedUpdate() override;
    void Update() override;

    float currentDistance() const { return _currentDistance; }

private:
    void PrepareDirection();
    void Move();
    engine::Ref<engine::Rigidbody> rotateRigidbody;
    glm::vec3 startPosition{0.0f};
    glm::vec3 normalizedVelocity{0.0f};
    bool _hasDirection = false;
    float _currentDistance = 0.0f;
    bool machineryActivated = false;
};

}  // namespace game
