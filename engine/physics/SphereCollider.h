// A sphere of `radius` around `center`; a non-uniform scale scales the radius by its largest axis.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
    ENGINE_COMPONENT(SphereCollider)
public:
    glm::vec3 center{0.0f};
    float radius = 0.5f;
    ColliderShape Shape() const override;
};

}  // namespace engine
