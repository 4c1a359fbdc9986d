// RotateSampler: measures, step by step, how far a driving node (a wheel or handle the ball turns)
// has turned about an axis, or moved along it, since the previous measurement.
#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/scene/TypeInfo.h"

namespace engine {
class Transform;
}

namespace game {

class RotateSampler {
public:
    ENGINE_RECORD_TYPE(RotateSampler)
    bool sampleMoving = false;                     // measure movement along `axis` instead of turning
    glm::vec3 axis{1.0f, 0.0f, 0.0f};              // in the driver's parent space
    engine::Ref<engine::Transform> connectedBody;  // the driver

    // Starts measuring from the driver's present pose. False (and one log line naming `owner`)
    // when the axis has no direction or there is no driver: Sample then answers 0.
    bool Activate(const std::string& owner);
    // Degrees turned (signed about the axis) or units moved along it since the previous call.
    float Sample();

    const glm::vec3& detectAxis() const { return _detectAxis; }

private:
    glm::vec3 typicalAxis{1.0f, 0.0f, 0.0f};
    glm::vec3 _detectAxis{0.0f, 0.0f, 1.0f};
    glm::vec3 lastDirection{0.0f};
    bool _valid = false;
    bool _logged = false;
};

}  // namespace game
