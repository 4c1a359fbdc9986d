// KeepCameraDistance: keeps an object (a sky dome, a backdrop) at the offset from the camera it had
// when play started, travelling with the camera without turning.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace engine {
class Camera;
}

namespace game {

class KeepCameraDistance : public engine::Behaviour {
    ENGINE_COMPONENT(KeepCameraDistance)
public:
    void StageStart();
    void LateUpdate() override;

private:
    glm::vec3 _distanceCamera{0.0f};
    engine::Ref<engine::Camera> _camera;
};

}  // namespace game
