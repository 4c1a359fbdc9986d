// A rope's second texture scrolling along it (a belt or cable that seems to run). The material is
// shared with every rope of its kind, so they all run together, and the offset goes back to zero
// when the component is destroyed.
#pragma once

#include <memory>

#include <glm/vec2.hpp>

#include "engine/scene/Component.h"

namespace engine {
class Material;
}

namespace game {

class RopeUVAnimation : public engine::Behaviour {
    ENGINE_COMPONENT(RopeUVAnimation)
public:
    float interval = 0.0f;  // seconds between steps; 0 steps every frame
    float speed = 1.0f;     // texture widths per second
    std::shared_ptr<engine::Material> mat;
    int uvTextureID = 0;
    glm::vec2 offset{0.0f};
    float timer = 0.0f;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace game
