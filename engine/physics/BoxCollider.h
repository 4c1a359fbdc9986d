// A box, `size` end to end around `center`, both in the object's own (scaled) space.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
    ENGINE_COMPONENT(BoxCollider)
public:
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
    ColliderShape Shape() const override;
};

}  // namespace engine
