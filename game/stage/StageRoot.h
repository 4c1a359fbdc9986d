// StageRoot: the stage's "MapRoot" object with the two nodes made under it when the stage is
// entered: "BallRoot" (the balls) and "BulletRoot" (bullets and markers).
#pragma once

#include "engine/core/Ref.h"
#include "game/core/SceneNode.h"

namespace game {

class StageRoot : public SceneNode {
public:
    explicit StageRoot(engine::GameObject* mapRootObject);

    engine::Ref<engine::Transform> mapRoot;
    engine::Ref<engine::Transform> ballRoot;
    engine::Ref<engine::Transform> bulletRoot;

    // Destroys every child of the map root and of the ball root.
    void Reset();
    // Deactivates and destroys the map root object.
    void Clear();
};

}  // namespace game
