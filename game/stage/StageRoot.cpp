/*
 * Makes the ball and bullet nodes under the map root on construction, and leaves the destruction
 * of the whole tree to the SceneNode base.
 */
#include "game/stage/StageRoot.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/core/CommonEx.h"

namespace game {

namespace {
engine::Transform* MakeNode(const char* name, engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->transform()->SetPositionAndRotation(glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    return go->transform();
}
}  // namespace

StageRoot::StageRoot(engine::GameObject* mapRootObject) : SceneNode(mapRootObject) {
    mapRoot = mapRootObject ? mapRootObject->transform() : nullptr;
    // With a null map object both nodes stay unset, so users of bulletRoot and ballRoot must
    // expect null.
    if (auto* root = mapRoot.Get()) {
        ballRoot = MakeNode("BallRoot", root);
        bulletRoot = MakeNode("BulletRoot", root);
    }
}

void StageRoot::Reset() {
    CommonEx::ClearAllChild(mapRoot.Get());
    CommonEx::ClearAllChild(ballRoot.Get());
}

void StageRoot::Clear() {
    Destory();
}

}  // namespace game
