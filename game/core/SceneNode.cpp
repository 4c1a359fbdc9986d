/*
 * Wraps a scene object through references that may be empty, so each use checks sceneObject first.
 */
#include "game/core/SceneNode.h"

namespace game {

SceneNode::SceneNode(engine::GameObject* object)
    : transform(object ? object->transform() : nullptr),
      sceneObject(object),
      enabled(object && object->activeSelf()) {}

void SceneNode::SetActive(bool flag) {
    if (sceneObject) sceneObject->SetActive(flag);
    // Recorded even when there is no object to switch.
    enabled = flag;
}

void SceneNode::Destory() {
    if (!sceneObject) return;
    sceneObject->SetActive(false);
    engine::Destroy(sceneObject.Get());
}

}  // namespace game
