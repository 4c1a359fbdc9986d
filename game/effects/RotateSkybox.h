// A slowly turning sky. At start it gives the scene its own copy of the sky material (the shared
// one is left as it is) and then turns that copy's "_Rotation" a little each frame; when it goes
// (the stage is left) the sky it replaced comes back. A sky with no rotation property is left
// alone.
#pragma once

#include <memory>

#include "engine/scene/Component.h"

namespace engine {
class Material;
}

namespace game {

class RotateSkybox : public engine::Behaviour {
    ENGINE_COMPONENT(RotateSkybox)
public:
    float skyboxRotateSpeed = 0.3f;  // degrees per second; negative turns the other way
    float skyboxAngle = 0.0f;        // degrees, kept in [0, 360)
    std::shared_ptr<engine::Material> skyboxMaterial;

    // The angle after `angle` turned by `degrees`, in [0, 360).
    static float Wrap(float angle, float degrees);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::shared_ptr<engine::Material> _replaced;
};

}  // namespace game
