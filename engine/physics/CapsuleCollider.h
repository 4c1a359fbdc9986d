// A capsule: `height` end to end (caps included) along the axis `direction` (0 X, 1 Y, 2 Z),
// `radius` round it. The radius scales by the larger of the two other axes' scales.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
    ENGINE_COMPONENT(CapsuleCollider)
public:
    glm::vec3 center{0.0f};
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;
    ColliderShape Shape() const override;
};

}  // namespace engine
