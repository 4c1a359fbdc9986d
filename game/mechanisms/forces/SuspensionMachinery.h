// SuspensionMachinery: a plane held down by weights. Each weight that drops below the plane lets it
// rise a little faster; it stops `upRange` above where it started.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "game/machinery/framework/UniversalMachinery.h"

namespace engine {
class Rigidbody;
}

namespace game {

class SuspensionMachinery : public UniversalMachinery {
    ENGINE_COMPONENT(SuspensionMachinery)
public:
    float buoyance = 5.0f;  // lifting force (height per second with no weight left)
    float upRange = 5.0f;   // how far the plane may rise

    void OnInit(PartManager* mgr, PartEntity* pe) override;
    void ResetAsync() override;
    void FixedUpdate() override;

    int heavyCount() const { return _heavyCount; }
    bool updatePosition() const { return UpdatePosition; }

private:
    void CollectWeights();

    engine::Ref<engine::Rigidbody> plane;
    std::vector<engine::Ref<engine::Rigidbody>> rigidbodies;
    glm::vec3 startPosition{0.0f}, targetPosition{0.0f}, curPosition{0.0f};
    float singleForce = 0.0f;
    float upForce = 0.0f;
    int _heavyCount = 0;
    bool UpdatePosition = false;
};

}  // namespace game
