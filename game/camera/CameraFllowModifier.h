// CameraFllowModifier: slides the camera's look-at point from its own target (the current ball)
// to another object, for as long as it stays on the stack.
#pragma once

#include "engine/core/Ref.h"
#include "game/camera/CameraModifier.h"

namespace engine {
class Transform;
}

namespace game {

class CameraFllowModifier : public CameraModifier {
public:
    CameraFllowModifier(engine::Transform* cur, engine::Transform* target);

    engine::Ref<engine::Transform> curTrans;     // followed
    engine::Ref<engine::Transform> tagretTrans;  // the camera's own target

    bool Update(CameraModifierStackProvider* provider, float deltaTime) override;
    void OnEnable() override;

private:
    void Follow();
};

}  // namespace game
