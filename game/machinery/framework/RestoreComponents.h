// Components that save a piece of state at initialisation and put it back at a reset: the local
// transform (with the parent), a mesh renderer's enabled flag, a rigid body's kinematic flag.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
class MeshRenderer;
class Transform;
}  // namespace engine

namespace game {

class RestoreTransformComponent : public engine::Behaviour {
    ENGINE_COMPONENT(RestoreTransformComponent)
public:
    glm::vec3 _position{0.0f};
    glm::quat _rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _scale{1.0f};
    engine::Ref<engine::Transform> _parentTs;

    void Save();
    // Re-parents under the saved parent (when one was saved), stills a rigid body, then sets the
    // local scale, rotation and position.
    void Restore();

    // Every restore component on `root` and below it, inactive objects included.
    static void SaveAll(engine::GameObject* root);
    static void RestoreAll(engine::GameObject* root);
};

class RestoreMeshRendererComponent : public engine::Behaviour {
    ENGINE_COMPONENT(RestoreMeshRendererComponent)
public:
    bool rendererEnable = false;
    engine::Ref<engine::MeshRenderer> meshRenderer;

    void Save();
    void Restore();
    void SetRendererEnable(bool flag);
    void Awake() override;

private:
    engine::MeshRenderer* Renderer();
};

class RestoreKinematicComponent : public engine::Behaviour {
    ENGINE_COMPONENT(RestoreKinematicComponent)
public:
    bool isKinematic = false;

    void Save();
    void Restore();
};

}  // namespace game
