// A board that always faces the stage camera (signs, flat trees, light halos). It takes the
// camera when a stage is entered while it is enabled; until then it keeps the turn it has.
#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "game/play/StageState.h"

namespace game {

class BulletinBoard : public engine::Behaviour {
    ENGINE_COMPONENT(BulletinBoard)
public:
    engine::Ref<engine::Transform> camTrans;
    // Faces the camera with its forward axis; false turns its back to it.
    bool forward = true;
    engine::Ref<engine::Transform> trans;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnStageState(StageState state);
    int _listener = 0;
};

}  // namespace game
