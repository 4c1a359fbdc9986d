// SceneNode: a thin wrapper of one scene object with its transform and last known active flag
// (the base of the stage root).
#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace game {

class SceneNode {
public:
    explicit SceneNode(engine::GameObject* sceneObject);
    virtual ~SceneNode() = default;

    void SetActive(bool flag);
    // Deactivates and destroys the object, when it still exists.
    void Destory();

    engine::Ref<engine::Transform> transform;
    engine::Ref<engine::GameObject> sceneObject;
    bool enabled = false;
};

}  // namespace game
